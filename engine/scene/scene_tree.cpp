#include "engine/scene/scene_tree.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"

namespace engine {
namespace {
SceneTree* g_current = nullptr;

// Walks a list of components asking for each a few places ahead: a scene's components are
// spread among its nodes, and a teardown of thousands otherwise waits on memory at every one.
template <class List, class Fn>
void walk_ahead(List& list, Fn fn) {
  constexpr size_t kAhead = 8;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n && list[i + kAhead]) __builtin_prefetch(list[i + kAhead]);
    fn(list[i]);
  }
}
}  // namespace

SceneTree::SceneTree() : previous_current_(g_current) { g_current = this; }

SceneTree::~SceneTree() {
  // Quitting: every object, kept or not, gets its disable and destroy callbacks.
  for (size_t i = 0; i < roots_.size(); ++i) request_destroy(roots_[i].get());
  flush_destroyed();
  if (g_current == this) g_current = previous_current_;
}

SceneTree* SceneTree::current() { return g_current; }

Node* SceneTree::create_root(std::string name) {
  auto node = std::make_unique<Node>(std::move(name), this);
  Node* raw = node.get();
  roots_.push_back(std::move(node));
  return raw;
}

Node* SceneTree::find_root(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->is_alive() && r->name() == name) return r.get();
  return nullptr;
}

Node* SceneTree::find(std::string_view path) const {
  const size_t slash = path.find('/');
  Node* root = find_root(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->find(path.substr(slash + 1));
}

size_t SceneTree::component_count() const {
  size_t n = 0;
  for (Component* c : components_)
    if (c && c->is_alive()) ++n;
  return n;
}

void SceneTree::take_root(std::unique_ptr<Node> node) { roots_.push_back(std::move(node)); }

std::unique_ptr<Node> SceneTree::release_root(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [node](const auto& r) { return r.get() == node; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  roots_.erase(it);
  return out;
}

void SceneTree::unregister_components(const std::vector<Component*>& dying) {
  if (dying.empty()) return;
  // Null rather than erase: an update pass may be walking the list by index right now.
  walk_ahead(dying, [](Component* c) { c->unregistering_ = true; });
  for (auto* list : {&to_start_, &fixed_pass_, &update_pass_, &late_pass_})
    walk_ahead(*list, [](Component*& c) {
      if (c && c->unregistering_) c = nullptr;
    });
  walk_ahead(components_, [this](Component*& c) {
    if (c && c->unregistering_) {
      c->unregistering_ = false;
      c = nullptr;
      components_dirty_ = true;
    }
  });
}

void SceneTree::request_destroy(Node* node) {
  if (!node || !node->is_alive()) return;
  std::vector<Component*> comps;
  node->mark_subtree_dead(comps);
  dying_nodes_.push_back(node);
  // Their routines stop now, not at the end of the frame: none resumes once destruction is asked.
  dying_components_.reserve(dying_components_.size() + comps.size());
  walk_ahead(comps, [this](Component* c) {
    c->stop_all_routines();
    dying_components_.push_back(c);
  });
}

void SceneTree::request_destroy(Component* component) {
  if (!component || !component->is_alive()) return;
  component->mark_dead();
  component->stop_all_routines();
  dying_components_.push_back(component);
}

void SceneTree::flush_destroyed() {
  // Callbacks may destroy more; keep going until nothing is left. Callbacks run before any memory
  // is freed so that a destroy callback can still read its siblings and its node.
  while (!dying_components_.empty() || !dying_nodes_.empty()) {
    std::vector<Component*> comps;
    comps.swap(dying_components_);
    std::vector<Node*> nodes;
    nodes.swap(dying_nodes_);
    walk_ahead(comps, [](Component* c) {
      if (c->enable_called_) {
        c->enable_called_ = false;
        c->stop_all_routines();
        c->on_disable();
      }
    });
    walk_ahead(comps, [](Component* c) {
      if (!c->destroy_done_) {
        c->destroy_done_ = true;
        c->stop_all_routines();  // a disable callback may have started one
        c->on_destroy();
      }
    });
    unregister_components(comps);
    // Memory is freed only after the loop: a later batch may still hold pointers into this one.
    // Each list is swept once per batch, so freeing n siblings costs n, not n squared.
    std::vector<Node*> owners;
    for (Component* c : comps) {
      Node* owner = c->node();
      if (!owner->is_alive()) continue;  // freed with its node
      c->unregistering_ = true;
      if (!owner->sweeping_) {
        owner->sweeping_ = true;
        owners.push_back(owner);
      }
    }
    for (Node* owner : owners) {
      owner->sweeping_ = false;
      std::erase_if(owner->components_, [this](std::unique_ptr<Component>& p) {
        if (!p->unregistering_) return false;
        graveyard_components_.push_back(std::move(p));
        return true;
      });
    }
    std::vector<Node*> parents;
    bool sweep_roots = false;
    for (Node* n : nodes) {
      n->freeing_ = true;
      if (!n->parent_) {
        sweep_roots = true;
      } else if (!n->parent_->sweeping_) {
        n->parent_->sweeping_ = true;
        parents.push_back(n->parent_);
      }
    }
    auto take = [this](std::unique_ptr<Node>& p) {
      if (!p->freeing_) return false;
      graveyard_nodes_.push_back(std::move(p));
      return true;
    };
    for (Node* parent : parents) {
      parent->sweeping_ = false;
      std::erase_if(parent->children_, take);
    }
    if (sweep_roots) std::erase_if(roots_, take);
  }
  graveyard_components_.clear();
  graveyard_nodes_.clear();

  // An update that loads a scene at once gets here in the middle of a pass: the lists keep their
  // places (holes and all) until no pass is walking them.
  if (components_dirty_ && passes_running_ == 0) {
    std::erase(components_, nullptr);
    for (auto* list : {&fixed_pass_, &update_pass_, &late_pass_}) std::erase(*list, nullptr);
    components_dirty_ = false;
  }
}

bool SceneTree::load_scene(std::string_view name) {
  if (!has_scene(name)) {
    log_error("scene", "load_scene: no scene named \"" + std::string(name) + "\"");
    return false;
  }
  pending_scene_ = std::string(name);
  return true;
}

AsyncOpPtr SceneTree::load_scene_async(std::string_view name) {
  auto op = std::make_shared<AsyncOp>();
  if (!has_scene(name)) {
    log_error("scene", "load_scene_async: no scene named \"" + std::string(name) + "\"");
    op->done = true;
    op->failed = true;
    return op;
  }
  async_loads_.push_back(AsyncLoad{std::string(name), op, 0});
  return op;
}

bool SceneTree::load_scene_now(std::string_view name) {
  if (!has_scene(name)) {
    log_error("scene", "load_scene: no scene named \"" + std::string(name) + "\"");
    return false;
  }
  build_scene(std::string(name));
  return true;
}

void SceneTree::build_scene(const std::string& name) {
  const SceneBuilder* builder = find_scene(name);
  for (size_t i = 0; i < roots_.size(); ++i)
    if (!roots_[i]->keep_across_loads_) request_destroy(roots_[i].get());
  flush_destroyed();
  scene_name_ = name;
  if (builder && *builder) (*builder)();
  if (on_scene_loaded) on_scene_loaded();
}

void SceneTree::run_scene_change() {
  // Asynchronous loads advance a step a frame so that a loading screen can show progress.
  for (size_t i = 0; i < async_loads_.size(); ++i) {
    auto& load = async_loads_[i];
    ++load.frames;
    load.op->progress = std::min(0.9f, 0.3f * static_cast<float>(load.frames));
  }
  for (size_t i = 0; i < async_loads_.size(); ++i) {
    auto& load = async_loads_[i];
    if (load.op->progress >= 0.9f && load.op->allow_activation) {
      AsyncLoad ready = load;
      async_loads_.erase(async_loads_.begin() + static_cast<long>(i));
      build_scene(ready.name);
      ready.op->progress = 1;
      ready.op->done = true;
      return;  // one scene change a frame
    }
  }
  if (!pending_scene_.empty()) {
    std::string name;
    name.swap(pending_scene_);
    build_scene(name);
  }
}

template <void (Component::*Callback)(), bool Component::*Skips>
void SceneTree::run_pass(std::vector<Component*>& pass) {
  // Walk a snapshot: components added during the pass are not started yet anyway.
  ++passes_running_;
  const size_t n = pass.size();
  bool skipped = false;
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n && pass[i + kAhead]) __builtin_prefetch(pass[i + kAhead]);
    Component* c = pass[i];
    if (c && c->is_alive() && c->enable_called_ && c->started_) {
      (c->*Callback)();
      // Re-read: a callback that loads a scene at once frees components, this one perhaps.
      if (pass[i] == c) skipped |= c->*Skips;
    }
  }
  --passes_running_;
  if (skipped && passes_running_ == 0) std::erase_if(pass, [](const Component* c) { return c && c->*Skips; });
}

void SceneTree::run_fixed_update() {
  run_pass<&Component::on_fixed_update, &Component::skips_fixed_update_>(fixed_pass_);
}

void SceneTree::run_start_and_update() {
  // Walk a snapshot: components added during these passes start next frame.
  const size_t starting = to_start_.size();
  for (size_t i = 0; i < starting; ++i) {
    Component* c = to_start_[i];
    if (c && c->is_alive() && c->enable_called_ && !c->started_) {
      c->started_ = true;
      c->on_start();
    }
  }
  // Keep those still waiting (disabled ones, and any added by a start callback).
  std::erase_if(to_start_, [](const Component* c) { return !c || !c->is_alive() || c->started_; });
  run_pass<&Component::on_update, &Component::skips_update_>(update_pass_);
}

void SceneTree::run_late_update() { run_pass<&Component::on_late_update, &Component::skips_late_update_>(late_pass_); }

void SceneTree::broadcast_app_pause(bool paused) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->is_alive()) c->on_app_pause(paused);
}

void SceneTree::broadcast_app_focus(bool focused) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->is_alive()) c->on_app_focus(focused);
}

}  // namespace engine
