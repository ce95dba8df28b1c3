#pragma once
// Placement of a scene node: local position, rotation about z (degrees) and scale, relative to
// the parent node. RectTransform adds the layout rectangle of user-interface nodes; the canvas
// turns it into screen rectangles.
#include "engine/core/math.h"

namespace engine {

class Node;

class Transform {
 public:
  explicit Transform(Node* node) : node_(node) {}
  virtual ~Transform() = default;

  /* LOCAL */
  Vec3 local_position() const { return position_; }
  void set_local_position(Vec3 p) { position_ = p; }
  float local_rotation() const { return rotation_; }
  void set_local_rotation(float degrees) { rotation_ = degrees; }
  Vec3 local_scale() const { return scale_; }
  void set_local_scale(Vec3 s) { scale_ = s; }

  /* WORLD */
  Vec3 position() const;  ///< world position through the parent chain
  void set_position(Vec3 world);
  Vec3 lossy_scale() const;  ///< product of the scales up the chain
  float rotation() const;    ///< world rotation in degrees
  // Maps a point in this transform's local space to world space, and back.
  Vec3 local_to_world(Vec3 local) const;
  Vec3 world_to_local(Vec3 world) const;

  Node* node() const { return node_; }  ///< weak: the node owns this transform
  Transform* parent() const;

 private:
  Node* node_;
  Vec3 position_{0, 0, 0};
  float rotation_ = 0;
  Vec3 scale_{1, 1, 1};
};

// The layout rectangle of a user-interface node (anchors and pivot in 0..1 of the parent's rect).
class RectTransform : public Transform {
 public:
  using Transform::Transform;

  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0, 0};
  Vec2 size_delta{100, 100};

  // The corners relative to the anchors; setting one moves anchored_position and size_delta.
  Vec2 offset_min() const;
  Vec2 offset_max() const;
  void set_offset_min(Vec2 v);
  void set_offset_max(Vec2 v);
  // Anchors to the parent's edges with no offsets (a full-stretch child).
  void stretch();
  // Pins both anchors to one point of the parent, centres the pivot and sets position and size:
  // the common case of a fixed-size control placed relative to a point of its parent.
  void place(Vec2 anchor, Vec2 position, Vec2 size);
};

}  // namespace engine
