#pragma once
// Entrance effects for anything that is shown and hidden again: ShowAnimation for a
// user-interface element (moves its anchored position), ShowAnimationTransform for a scene object
// (moves its local position). Each time the object becomes active it zooms to its own size,
// shakes, or slides in from one side over timeAnim seconds; each time it becomes inactive the
// start pose is set at once, so the next showing plays the entrance again.
//
// The rest pose is read when the object first starts, after the screen's layout (canvas
// fitting, safe area) has placed it, and the start pose is then set directly: the rest pose is
// never drawn for a frame before an entrance. A running entrance is stopped when the object
// hides, so that it cannot move the start pose afterwards.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

enum class ShowAnimType {
  ZOOM_IN = 0,
  ZOOM_OUT = 1,
  SHAKE = 2,
  MOVE_FROM_BOTTOM = 3,
  MOVE_FROM_TOP = 4,
  MOVE_FROM_LEFT = 5,
  MOVE_FROM_RIGHT = 6,
};

class ShowAnimationBase : public engine::Component {
 public:
  ShowAnimType showAnimType = ShowAnimType::ZOOM_OUT;
  float timeAnim = 0.5f;
  float maxZoom = 5;
  float minZoom = 0;
  float maxWidth = 3000;
  float maxHeight = 3000;
  engine::Vec3 restScale{1, 1, 1};
  engine::Vec2 restPosition;

  bool HasRestPose() const { return captured_; }

 protected:
  void on_start() override;
  void on_enable() override;
  void on_disable() override;

  // Whether the object can be moved at all (a layout rectangle for the interface variant).
  virtual bool HasTarget() const = 0;
  virtual engine::Vec2 GetPosition() const = 0;
  virtual void SetPosition(engine::Vec2 p) = 0;
  virtual engine::Tween TweenPosition(engine::Vec2 to, float seconds) = 0;

 private:
  void SetStartPose();
  void PlayEntrance();
  bool captured_ = false;
  engine::Tween entrance_;
};

class ShowAnimation : public ShowAnimationBase {
 protected:
  bool HasTarget() const override;
  engine::Vec2 GetPosition() const override;
  void SetPosition(engine::Vec2 p) override;
  engine::Tween TweenPosition(engine::Vec2 to, float seconds) override;
};

class ShowAnimationTransform : public ShowAnimationBase {
 protected:
  bool HasTarget() const override { return true; }
  engine::Vec2 GetPosition() const override;
  void SetPosition(engine::Vec2 p) override;
  engine::Tween TweenPosition(engine::Vec2 to, float seconds) override;
};
