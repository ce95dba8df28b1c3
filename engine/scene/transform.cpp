/*
 * Transforms store only their local placement, and world values are worked out on each call by
 * climbing the parent chain, so moving a parent needs no update of its children. The rectangle
 * methods convert between corner offsets and the stored anchored position, size and pivot.
 */
#include "engine/scene/transform.h"

#include <cmath>
#include <numbers>

#include "engine/scene/node.h"

namespace engine {
namespace {

Vec3 rotate_z(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

Transform* Transform::parent() const {
  Node* p = node_ ? node_->parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

// Scale, then rotation, then position, then the parent's turn: (1,0,0) with scale 2, rotation 90
// and position (5,0,0) gives about (5,2,0).
Vec3 Transform::local_to_world(Vec3 local) const {
  Vec3 scaled{local.x * scale_.x, local.y * scale_.y, local.z * scale_.z};
  Vec3 p = rotate_z(scaled, rotation_) + position_;
  const Transform* up = parent();
  return up ? up->local_to_world(p) : p;
}

// Undoes local_to_world() in reverse order, so the outermost ancestor is undone first.
Vec3 Transform::world_to_local(Vec3 world) const {
  const Transform* up = parent();
  Vec3 p = up ? up->world_to_local(world) : world;
  p = rotate_z(p - position_, -rotation_);
  // An axis scaled to zero gives 0 instead of infinity or NaN.
  auto safe_div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safe_div(p.x, scale_.x), safe_div(p.y, scale_.y), safe_div(p.z, scale_.z)};
}

Vec3 Transform::position() const {
  const Transform* up = parent();
  return up ? up->local_to_world(position_) : position_;
}

void Transform::set_position(Vec3 world) {
  const Transform* up = parent();
  position_ = up ? up->world_to_local(world) : world;
}

// Multiplies axis by axis and ignores rotation, so it is inexact for a rotated child of an
// unevenly scaled parent.
Vec3 Transform::lossy_scale() const {
  const Transform* up = parent();
  if (!up) return scale_;
  Vec3 s = up->lossy_scale();
  return {s.x * scale_.x, s.y * scale_.y, s.z * scale_.z};
}

float Transform::rotation() const {
  const Transform* up = parent();
  return up ? up->rotation() + rotation_ : rotation_;
}

Vec2 RectTransform::offset_min() const {
  return {anchored_position.x - size_delta.x * pivot.x, anchored_position.y - size_delta.y * pivot.y};
}

Vec2 RectTransform::offset_max() const {
  return {anchored_position.x + size_delta.x * (1 - pivot.x), anchored_position.y + size_delta.y * (1 - pivot.y)};
}

void RectTransform::set_offset_min(Vec2 v) {
  // Read before size_delta changes, since it is derived from it. With maximum 60 and pivot 0.5, a
  // new minimum of 0 gives size 60 and position 30, leaving the maximum at 60.
  Vec2 max = offset_max();
  size_delta = max - v;
  anchored_position = {v.x + size_delta.x * pivot.x, v.y + size_delta.y * pivot.y};
}

void RectTransform::set_offset_max(Vec2 v) {
  Vec2 min = offset_min();
  size_delta = v - min;
  anchored_position = {min.x + size_delta.x * pivot.x, min.y + size_delta.y * pivot.y};
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchor_min = anchor_max = anchor;
  pivot = {0.5f, 0.5f};
  anchored_position = position;
  size_delta = size;
}

// The pivot is left alone: with zero size and position, both offsets are zero whatever it is.
void RectTransform::stretch() {
  anchor_min = {0, 0};
  anchor_max = {1, 1};
  anchored_position = {0, 0};
  size_delta = {0, 0};
}

}  // namespace engine
