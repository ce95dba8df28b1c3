/*
 * Keeps the flow of an entrance in the base class and leaves reading, writing and tweening a
 * position to virtual hooks, which one variant implements on the anchored position and the other
 * on the local position. on_start captures the rest pose, sets the start pose and plays. Later
 * showings only play, because on_disable has already set the start pose. Until captured_ is true,
 * enabling and disabling change nothing.
 */
#include "effects/ShowAnimation.h"

#include "engine/scene/node.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/shake_tween.h"

void ShowAnimationBase::on_start() {
  // captured_ stays false here, so later enables and disables skip the object too.
  if (!HasTarget()) return;  // left entirely alone
  restScale = node()->transform().local_scale();
  restPosition = GetPosition();
  captured_ = true;
  SetStartPose();
  PlayEntrance();
}

void ShowAnimationBase::on_enable() {
  // The first showing waits for on_start, which reads the rest pose first.
  if (captured_) PlayEntrance();
}

void ShowAnimationBase::on_disable() {
  if (!captured_) return;
  entrance_.kill();
  SetStartPose();
}

void ShowAnimationBase::SetStartPose() {
  engine::Transform& t = node()->transform();
  switch (showAnimType) {
    case ShowAnimType::ZOOM_IN:
      t.set_local_scale(restScale * maxZoom);
      break;
    case ShowAnimType::ZOOM_OUT:
      t.set_local_scale(restScale * minZoom);
      break;
    case ShowAnimType::SHAKE:
      break;
    case ShowAnimType::MOVE_FROM_BOTTOM:
      // With a rest y of 100 and the default maxHeight of 3000, the slide starts at y = -2900.
      SetPosition({restPosition.x, restPosition.y - maxHeight});
      break;
    case ShowAnimType::MOVE_FROM_TOP:
      SetPosition({restPosition.x, restPosition.y + maxHeight});
      break;
    case ShowAnimType::MOVE_FROM_LEFT:
      SetPosition({restPosition.x - maxWidth, restPosition.y});
      break;
    case ShowAnimType::MOVE_FROM_RIGHT:
      SetPosition({restPosition.x + maxWidth, restPosition.y});
      break;
  }
}

void ShowAnimationBase::PlayEntrance() {
  // An entrance still running would drive the same property as the new one.
  entrance_.kill();
  const engine::Vec2 here = GetPosition();
  switch (showAnimType) {
    case ShowAnimType::ZOOM_IN:
    case ShowAnimType::ZOOM_OUT:
      entrance_ = engine::tween_scale(node(), restScale, timeAnim);
      break;
    case ShowAnimType::SHAKE:
      entrance_ = engine::tween_shake_rotation(node(), timeAnim, 10, 10, 45, true);
      break;
    case ShowAnimType::MOVE_FROM_BOTTOM:
    case ShowAnimType::MOVE_FROM_TOP:
      // Only the sliding axis is sent to rest; the other keeps the value it has now.
      entrance_ = TweenPosition({here.x, restPosition.y}, timeAnim);
      break;
    case ShowAnimType::MOVE_FROM_LEFT:
    case ShowAnimType::MOVE_FROM_RIGHT:
      entrance_ = TweenPosition({restPosition.x, here.y}, timeAnim);
      break;
  }
}

/* INTERFACE ELEMENT */

bool ShowAnimation::HasTarget() const { return node()->rect_transform() != nullptr; }
engine::Vec2 ShowAnimation::GetPosition() const { return node()->rect_transform()->anchored_position; }
void ShowAnimation::SetPosition(engine::Vec2 p) { node()->rect_transform()->anchored_position = p; }
engine::Tween ShowAnimation::TweenPosition(engine::Vec2 to, float seconds) {
  return engine::tween_anchor_pos(node(), to, seconds);
}

/* SCENE OBJECT */

engine::Vec2 ShowAnimationTransform::GetPosition() const {
  const engine::Vec3 p = node()->transform().local_position();
  return {p.x, p.y};
}
void ShowAnimationTransform::SetPosition(engine::Vec2 p) {
  engine::Transform& t = node()->transform();
  // The effect works in two dimensions, so the object's own depth is written back unchanged.
  t.set_local_position({p.x, p.y, t.local_position().z});
}
engine::Tween ShowAnimationTransform::TweenPosition(engine::Vec2 to, float seconds) {
  const float z = node()->transform().local_position().z;
  return engine::tween_move_local(node(), {to.x, to.y, z}, seconds);
}
