#pragma once
// Node: a named scene object in a hierarchy. It owns its children, its components and its
// transform. Nodes are made with create_node() (a root of the loaded scene) or
// Node::create_child(); they are destroyed with destroy(), which takes effect at the end of the
// frame. A node's handle reads none from the moment destroy() is called on it or an ancestor.
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class SceneTree;

class Node : public Object {
 public:
  explicit Node(std::string name, SceneTree* tree);
  ~Node() override;

  // Nodes live in the engine's node pool (engine/core/block_pool.h): a scene's nodes sit side by
  // side, and a frame that moves thousands of them walks memory in order.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size) noexcept;

  /* NAMING */
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // "name (Node)": the text form used in log lines.
  std::string describe() const;
  // "Root/Panel/Button": names from the root down to this node.
  std::string path() const;

  /* HIERARCHY */
  Node* parent() const { return parent_; }  ///< weak
  Node* create_child(std::string name);
  // Moves this node under `parent` (nullptr: a root of its scene). Keeps the local placement.
  void set_parent(Node* parent);
  // Moves this node to the end of its parent's children (drawn above its siblings). A root is
  // left where it is.
  void set_as_last_sibling();
  size_t child_count() const { return children_.size(); }
  Node* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // A direct child by name, or a path "a/b/c" through children; nullptr when absent.
  Node* find(std::string_view path) const;
  Node* root();
  SceneTree* tree() const { return tree_; }  ///< weak

  /* ACTIVITY */
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);
  // Keeps this node's root and everything under it when another scene loads.
  void keep_across_loads();
  bool kept_across_loads() const;

  /* TRANSFORM */
  Transform& transform() const {
    return *std::launder(reinterpret_cast<Transform*>(const_cast<unsigned char*>(transform_)));
  }
  // The layout rectangle, or nullptr when this is not a user-interface node.
  RectTransform* rect_transform() const {
    return rect_ ? std::launder(reinterpret_cast<RectTransform*>(const_cast<unsigned char*>(transform_))) : nullptr;
  }
  // Turns the transform into a layout rectangle (keeps the local placement); returns it.
  RectTransform& make_rect_transform();

  /* COMPONENTS */
  template <class T, class... Args>
  T* add_component(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned));
    return raw;
  }
  // The first live component of type T (or derived) on this node, or nullptr.
  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (c->is_alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (c->is_alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Searches this node, then its children depth first. Inactive nodes are searched when asked.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = get_component<T>()) return t;
    for (const auto& ch : children_)
      if (ch->is_alive())
        if (auto* t = ch->template get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    collect_in_children<T>(out, include_inactive);
    return out;
  }
  size_t component_count() const;

 private:
  friend class SceneTree;
  friend class Component;
  friend Node* create_node(std::string name, Node* parent);

  template <class T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto* t : get_components<T>()) out.push_back(t);
    for (const auto& ch : children_)
      if (ch->is_alive()) ch->template collect_in_children<T>(out, include_inactive);
  }

  void attach(std::unique_ptr<Component> component);
  void update_active_in_hierarchy();
  // Marks this node, its components and its descendants dead (handles read none).
  void mark_subtree_dead(std::vector<Component*>& dying_components);

  // The transform lives inside the node, first, so that moving a node touches one cache line of
  // it and no other block; it is a Transform or, once made so, a RectTransform.
  alignas(RectTransform) unsigned char transform_[sizeof(RectTransform)];
  bool rect_ = false;
  std::string name_;
  SceneTree* tree_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool keep_across_loads_ = false;  ///< meaningful on roots only
  bool freeing_ = false;            ///< in the batch the tree is freeing now
  bool sweeping_ = false;           ///< its children list is being swept of that batch
};

/* FREE FUNCTIONS */
// A new root node in the current scene tree.
Node* create_node(std::string name);
// A new node under `parent` (nullptr: a root). The child is active and at the parent's origin.
Node* create_node(std::string name, Node* parent);
// Requests destruction at the end of the frame. Safe on nullptr and on dead objects.
void destroy(Node* node);
void destroy(Component* component);

}  // namespace engine
