#pragma once
// ScrollView: scrolls a tall `content` node up and down inside its own rectangle (the viewport)
// by dragging; after a drag the content glides on and slows down (inertia).
//
// Put a RectMask on the ScrollView's node (or its viewport) to clip the content. The position is
// kept inside the content's range: the content's top never goes below the viewport's top, its
// bottom never above the viewport's bottom (content shorter than the viewport stays at the top).
// vertical_normalized_position: 1 at the top, 0 at the bottom. On the desktop the mouse wheel
// over the view scrolls it by wheel_step a turn (a turn away from the player shows what is above).
#include "engine/core/object.h"
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_target.h"

namespace engine {

class Node;

class ScrollView : public PointerTarget {
 public:
  bool wants_drag() const override { return true; }
  Handle<Node> content;   ///< weak: the node that moves (a RectTransform child)
  Handle<Node> viewport;  ///< weak: the visible window; none: this node
  bool inertia = true;
  float deceleration_rate = 0.135f;   ///< velocity kept after one second of gliding
  float wheel_step = 60;              ///< content units one wheel turn moves
  Listeners<float> on_value_changed;  ///< the new vertical_normalized_position

  // 1 = top, 0 = bottom; 1 while the content fits in the viewport.
  float vertical_normalized_position() const;
  void set_vertical_normalized_position(float position);
  // Stops any glide.
  void stop_movement() { velocity_ = 0; }
  float velocity() const { return velocity_; }  ///< canvas units per second, y up

 protected:
  void on_late_update() override;
  void on_begin_drag(const PointerEvent& event) override;
  void on_drag(const PointerEvent& event) override;
  void on_end_drag(const PointerEvent& event) override;
  void on_scroll(float turns) override;

 private:
  // Moves the content by `dy` of its parent's units (y up), clamped; returns the distance moved.
  float move_content(float dy);
  bool dragging_ = false;
  float velocity_ = 0;
  float moved_this_frame_ = 0;  ///< content movement by drags this frame, parent units
  bool has_last_position_ = false;
  float last_position_ = 0;
};

}  // namespace engine
