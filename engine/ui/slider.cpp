/*
 * Keeps a value inside a range and shows it by moving anchors. Changes from code, presses and
 * drags all end in apply(), which stores the value and updates the visuals before it notifies, so
 * a listener finds both current.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/layout.h"

namespace engine {

void Slider::set_range(float min_value, float max_value) {
  if (!std::isfinite(min_value) || !std::isfinite(max_value)) {
    log_warning("ui", "Slider::set_range: the range must be finite numbers; ignored");
    return;
  }
  // std::clamp in apply() needs the lower bound first.
  if (min_value > max_value) std::swap(min_value, max_value);
  min_ = min_value;
  max_ = max_value;
  // The new bounds must be stored by now, as apply() clamps against them.
  apply(value_, true);
}

void Slider::set_value(float value) { apply(value, true); }
void Slider::set_value_without_notify(float value) { apply(value, false); }

float Slider::normalized_value() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::set_normalized_value(float t) { set_value(lerp(min_, max_, clamp01(t))); }

void Slider::on_create() { update_visuals(); }

void Slider::on_pointer_down(const PointerEvent& event) { set_from_pointer(event.position); }

void Slider::on_drag(const PointerEvent& event) { set_from_pointer(event.position); }

// Turns the touch into a share of the node's rectangle, measured from the end where the value is
// lowest. Bottom to top, with y 100, height 200 and a touch at 150, it is (300 - 150) / 200 =
// 0.75. A touch beyond the ends gives a share outside 0 to 1, which set_normalized_value() clamps.
void Slider::set_from_pointer(Vec2 screen) {
  const ScreenRect r = screen_rect(node());
  float t = 0;
  switch (direction) {
    case SliderDirection::LEFT_TO_RIGHT:
      t = r.w > 0 ? (screen.x - r.x) / r.w : 0;
      break;
    case SliderDirection::RIGHT_TO_LEFT:
      t = r.w > 0 ? 1 - (screen.x - r.x) / r.w : 0;
      break;
    case SliderDirection::BOTTOM_TO_TOP:
      t = r.h > 0 ? (r.y + r.h - screen.y) / r.h : 0;
      break;
    case SliderDirection::TOP_TO_BOTTOM:
      t = r.h > 0 ? (screen.y - r.y) / r.h : 0;
      break;
  }
  set_normalized_value(t);
}

void Slider::apply(float value, bool notify) {
  // A NaN would never compare equal, so every later set would look like a change.
  if (!std::isfinite(value)) {
    log_warning("ui", "Slider::set_value: the value must be a finite number; ignored");
    return;
  }
  value = std::clamp(value, min_, max_);
  if (whole_numbers) value = std::round(value);
  // Drag moves that land on the same value, common with whole_numbers, end here without notifying.
  if (value == value_) return;
  value_ = value;
  update_visuals();
  if (notify) on_value_changed.invoke(value_);
}

void Slider::update_visuals() {
  const float t = clamp01(normalized_value());
  const bool vertical = direction == SliderDirection::BOTTOM_TO_TOP || direction == SliderDirection::TOP_TO_BOTTOM;
  const bool reversed = direction == SliderDirection::RIGHT_TO_LEFT || direction == SliderDirection::TOP_TO_BOTTOM;
  auto axis = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
  if (Node* n = fill.get(); n && n->rect_transform()) {
    RectTransform* rt = n->rect_transform();
    // Reversed directions fill from the far end: at t 0.25 the fill spans 0.75 to 1 and the handle
    // sits at 0.75. Anchors across the direction keep their values.
    axis(rt->anchor_min) = reversed ? 1 - t : 0;
    axis(rt->anchor_max) = reversed ? 1 : t;
  }
  if (Node* n = handle.get(); n && n->rect_transform()) {
    RectTransform* rt = n->rect_transform();
    axis(rt->anchor_min) = reversed ? 1 - t : t;
    axis(rt->anchor_max) = reversed ? 1 - t : t;
  }
}

}  // namespace engine
