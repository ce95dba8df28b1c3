#pragma once
// SceneTree: the loaded scene's root nodes, the nodes kept across loads, the registry of every
// live component in creation order, the destroy queue and scene changes.
//
// Scenes and templates are builder functions registered by name (scene_registry.h). A scene load
// destroys every root not kept across loads (their callbacks run), then runs the new builder.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_op.h"
#include "engine/scene/node.h"

namespace engine {

class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  // The tree of the running engine; nullptr when none exists.
  static SceneTree* current();

  /* NODES */
  Node* create_root(std::string name);
  size_t root_count() const { return roots_.size(); }
  Node* root(size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
  // The first live root with this name, or nullptr.
  Node* find_root(std::string_view name) const;
  // A node by path from a root: "Canvas/Panel/Button"; nullptr when absent.
  Node* find(std::string_view path) const;

  /* COMPONENT QUERIES (creation order, live components only) */
  template <class T>
  T* find_component(bool include_inactive = true) const {
    for (Component* c : components_)
      if (c && c->is_alive() && (include_inactive || c->node()->active_in_hierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_components(bool include_inactive = true) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && c->is_alive() && (include_inactive || c->node()->active_in_hierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  size_t component_count() const;

  /* DESTRUCTION */
  void request_destroy(Node* node);
  void request_destroy(Component* component);
  // Runs the callbacks of everything destroyed so far (and of what they destroy) and frees it.
  void flush_destroyed();

  /* SCENES */
  const std::string& scene_name() const { return scene_name_; }
  // Loads at the frame's scene step. False (logged) when no scene has that name.
  bool load_scene(std::string_view name);
  // Loads over several frames; the op reports progress and is done once the scene is built.
  AsyncOpPtr load_scene_async(std::string_view name);
  // Loads at once (start-up and tests). False (logged) when no scene has that name.
  bool load_scene_now(std::string_view name);
  // Called after every scene build (the engine resets the scene clock here).
  std::function<void()> on_scene_loaded;

  /* FRAME PASSES (the engine calls these) */
  void run_fixed_update();
  void run_start_and_update();
  void run_late_update();
  void run_scene_change();  ///< applies a pending or ready asynchronous load
  void broadcast_app_pause(bool paused);
  void broadcast_app_focus(bool focused);

 private:
  friend class Node;
  friend class Component;

  void register_component(Component* component) {
    components_.push_back(component);
    to_start_.push_back(component);
    fixed_pass_.push_back(component);
    update_pass_.push_back(component);
    late_pass_.push_back(component);
  }
  // One per-frame pass over a pass list; drops those whose default callback said they skip it.
  template <void (Component::*Callback)(), bool Component::*Skips>
  void run_pass(std::vector<Component*>& pass);
  // Drops a batch of dying components from the update list in one pass.
  void unregister_components(const std::vector<Component*>& dying);
  void take_root(std::unique_ptr<Node> node);
  std::unique_ptr<Node> release_root(Node* node);
  void build_scene(const std::string& name);

  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Component*> components_;  ///< creation order; null where freed until compacted
  bool components_dirty_ = false;
  // Registered and not yet started, in creation order: the start pass walks only these.
  std::vector<Component*> to_start_;
  // What each per-frame pass walks: every component until its first call shows it keeps the
  // engine's empty default, in creation order. Null where freed until compacted.
  std::vector<Component*> fixed_pass_, update_pass_, late_pass_;
  int passes_running_ = 0;  ///< lists are compacted only when no pass walks them
  std::vector<Node*> dying_nodes_;
  std::vector<Component*> dying_components_;
  std::vector<std::unique_ptr<Node>> graveyard_nodes_;
  std::vector<std::unique_ptr<Component>> graveyard_components_;
  std::string scene_name_;
  std::string pending_scene_;
  struct AsyncLoad {
    std::string name;
    AsyncOpPtr op;
    int frames = 0;
  };
  std::vector<AsyncLoad> async_loads_;
  SceneTree* previous_current_ = nullptr;
};

}  // namespace engine
