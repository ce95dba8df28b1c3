/*
 * Builds the scene hierarchy and carries activity and destruction down through it. A parent owns
 * its children through unique_ptr and the SceneTree owns the roots, so moving a node means moving
 * that pointer between lists. Activity changes flow from a node to its components and then its
 * children. Destruction is requested from the tree, and mark_subtree_dead marks a whole branch and
 * gathers its components.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/block_pool.h"
#include "engine/log/log.h"
#include "engine/scene/scene_tree.h"

namespace engine {

Node::Node(std::string name, SceneTree* tree) : name_(std::move(name)), tree_(tree) {
  // Built in the raw transform_ storage, so no destructor runs for it by itself; ~Node ends it by
  // hand.
  new (transform_) Transform(this);
}

// The transform goes first, as it did when it was the last member: nothing freed after it reads it.
Node::~Node() { transform().~Transform(); }

void* Node::operator new(std::size_t size) { return BlockPool::nodes().allocate(size); }

void Node::operator delete(void* node, std::size_t size) noexcept { BlockPool::nodes().release(node, size); }

std::string Node::describe() const { return name_ + " (Node)"; }

std::string Node::path() const {
  std::string out = name_;
  for (const Node* p = parent_; p; p = p->parent_) out = p->name_ + "/" + out;
  return out;
}

Node* Node::create_child(std::string name) { return create_node(std::move(name), this); }

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// Walks down one name per step, taking the first living child that matches. For "a/b" the first
// pass takes "a" and leaves "b". An empty path gives this node, and a trailing slash changes
// nothing: "a/" leaves an empty rest after "a".
Node* Node::find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& ch : at->children_)
      if (ch->is_alive() && ch->name_ == part) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(at);
}

void Node::set_parent(Node* parent) {
  if (parent == parent_) return;
  // Climbs from the new parent to its root; meeting this node on the way would make a cycle.
  for (Node* p = parent; p; p = p->parent_)
    if (p == this) {
      log_error("scene", "set_parent: " + describe() + " cannot become a child of its own descendant");
      return;
    }
  std::unique_ptr<Node> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase, which would otherwise delete this node.
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = tree_->release_root(this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    tree_->take_root(std::move(self));
  }
  // Must follow the change of parent_, since the new state is computed from the new parent.
  update_active_in_hierarchy();
}

void Node::set_as_last_sibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  // Already last: nothing to move.
  if (it == siblings.end() || it + 1 == siblings.end()) return;
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  siblings.push_back(std::move(self));
}

void Node::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  update_active_in_hierarchy();
}

void Node::update_active_in_hierarchy() {
  const bool now = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
  // An unchanged state ends the descent, as the children depend on nothing else above them.
  // Activating a node under an inactive parent stops here: now is false, as before.
  if (now == active_in_hierarchy_) return;
  // Stored before the loops, because refresh_enabled and the children read it.
  active_in_hierarchy_ = now;
  // Index loops: a callback may add components or children; those start in their own state.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->refresh_enabled();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->update_active_in_hierarchy();
}

// The flag sits on the root, so a whole tree is kept or dropped together, and a node moved
// elsewhere follows its new root.
void Node::keep_across_loads() { root()->keep_across_loads_ = true; }

bool Node::kept_across_loads() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->keep_across_loads_;
}

// Replaces the Transform by a RectTransform in the same storage. The local values are copied out
// first, because the old object ends before the new one is built. A second call returns the
// existing RectTransform.
RectTransform& Node::make_rect_transform() {
  if (auto* r = rect_transform()) return *r;
  const Transform& old = transform();
  const Vec3 position = old.local_position();
  const float rotation = old.local_rotation();
  const Vec3 scale = old.local_scale();
  old.~Transform();
  auto* rect = new (transform_) RectTransform(this);
  // transform() reads the storage as a Transform: the base must sit at its start.
  if (static_cast<Transform*>(rect) != reinterpret_cast<Transform*>(transform_)) std::abort();
  rect_ = true;
  rect->set_local_position(position);
  rect->set_local_rotation(rotation);
  rect->set_local_scale(scale);
  return *rect;
}

size_t Node::component_count() const {
  size_t n = 0;
  for (const auto& c : components_)
    if (c->is_alive()) ++n;
  return n;
}

// Takes ownership and runs the first callbacks. Enabling comes after on_create, so a component
// that disables itself there gets no on_enable.
void Node::attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->node_ = this;
  if (!is_alive()) {
    // A dying node takes no new behaviour: the component lives until the node is freed, inert.
    log_error("scene",
              "add_component: " + describe() + " is being destroyed; the new " + raw->type_name() + " stays inert");
    raw->mark_dead();
    components_.push_back(std::move(component));
    return;
  }
  components_.push_back(std::move(component));
  tree_->register_component(raw);
  // The creation callback runs inside the add, with the component already findable by type.
  raw->on_create();
  raw->refresh_enabled();
}

// Adds each component at the moment it is marked dead, so none is listed twice; a node's own
// components come before those of its children.
void Node::mark_subtree_dead(std::vector<Component*>& dying_components) {
  if (!is_alive()) return;
  mark_dead();
  for (auto& c : components_)
    if (c->is_alive()) {
      c->mark_dead();
      dying_components.push_back(c.get());
    }
  for (auto& ch : children_) ch->mark_subtree_dead(dying_components);
}

Node* create_node(std::string name) { return create_node(std::move(name), nullptr); }

Node* create_node(std::string name, Node* parent) {
  // A child joins its parent's tree; only a root needs the current one.
  SceneTree* tree = parent ? parent->tree() : SceneTree::current();
  if (!tree) {
    log_error("scene", "create_node(" + name + "): no scene tree exists; create the engine first");
    return nullptr;
  }
  if (!parent) return tree->create_root(std::move(name));
  auto node = std::make_unique<Node>(std::move(name), tree);
  Node* raw = node.get();
  raw->parent_ = parent;
  // Set directly: the new node has no components or children to notify yet.
  raw->active_in_hierarchy_ = parent->active_in_hierarchy();
  if (!parent->is_alive()) {
    std::vector<Component*> none;
    raw->mark_subtree_dead(none);  // freed with its parent at the end of the frame
  }
  parent->children_.push_back(std::move(node));
  return raw;
}

// Null and nodes already marked dead are ignored, so destroying a child after its parent's branch
// was marked does nothing.
void destroy(Node* node) {
  if (node && node->is_alive()) node->tree()->request_destroy(node);
}

void destroy(Component* component) {
  if (component && component->is_alive()) component->node()->tree()->request_destroy(component);
}

}  // namespace engine
