#pragma once
// GameBehaviour: base of components that often need their own scene object, transform or layout
// rectangle. Each is fetched from the engine on first use and handed out from then on; a kept
// reference that has gone (its object destroyed) is fetched again.
//
// The transform belongs to the node and is replaced when the node becomes a user-interface node
// (Node::make_rect_transform), so what is kept is the node's handle, and the transform is read
// through it: a kept Transform pointer could outlive the transform it pointed to.
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/transform.h"

class GameBehaviour : public engine::Component {
 public:
  // Abstract: derive a concrete component from it.
  ~GameBehaviour() override = 0;

  /* CACHED PARTS */

  // The scene object that carries this component.
  engine::Node* CachedSceneObject();
  // This component's transform (valid while its node lives and stays the same kind of node).
  engine::Transform& CachedTransform();
  // The transform as a layout rectangle, or nullptr when the node is not a user-interface node;
  // asked again on every call until it is one.
  engine::RectTransform* CachedRectTransform();

 private:
  engine::Handle<engine::Node> cachedSceneObject_;
  engine::Handle<engine::Node> cachedTransformNode_;
  engine::Handle<engine::Node> cachedRectNode_;
  engine::RectTransform* cachedRect_ = nullptr;  ///< weak: owned by cachedRectNode_, valid while it lives
};
