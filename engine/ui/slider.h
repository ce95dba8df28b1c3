#pragma once
// Slider: a value between min_value and max_value, set by code or by pressing and dragging
// along its node's rectangle.
//
// `fill` (optional) gets anchor_max (along the direction) at the normalised value, so an Image
// on it fills up to there; `handle` (optional) gets both anchors there.
#include "engine/core/object.h"
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_target.h"

namespace engine {

class Node;

enum class SliderDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

class Slider : public PointerTarget {
 public:
  bool wants_drag() const override { return true; }
  SliderDirection direction = SliderDirection::LEFT_TO_RIGHT;
  bool whole_numbers = false;
  Handle<Node> fill;    ///< weak
  Handle<Node> handle;  ///< weak
  Listeners<float> on_value_changed;

  float min_value() const { return min_; }
  float max_value() const { return max_; }
  // Sets the range (swapped if given backwards) and re-clamps the value, notifying if it moved.
  void set_range(float min_value, float max_value);
  float value() const { return value_; }
  // Clamps (and rounds with whole_numbers); raises on_value_changed only when the value changes.
  void set_value(float value);
  void set_value_without_notify(float value);
  // 0..1 across the range (0 when the range is empty).
  float normalized_value() const;
  void set_normalized_value(float t);

 protected:
  void on_create() override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_drag(const PointerEvent& event) override;

 private:
  void set_from_pointer(Vec2 screen);
  void apply(float value, bool notify);
  void update_visuals();
  float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace engine
