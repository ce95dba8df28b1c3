#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

struct Geometry {
  float scrolled = 0;      ///< pixels the content's top sits above the viewport's top
  float range = 0;         ///< pixels the content can scroll (0 when it fits)
  float parent_scale = 1;  ///< screen pixels per unit of the content's anchored_position
};

std::optional<Geometry> geometry(const ScrollView& view) {
  Node* content = view.content.get();
  Node* port = view.viewport ? view.viewport.get() : view.node();
  if (!content || !content->rect_transform() || !port) return std::nullopt;
  auto c = ui_placement(content);
  auto v = ui_placement(port);
  if (!c || !v || c->parent_scale.y == 0) return std::nullopt;
  Geometry g;
  g.scrolled = v->rect.y - c->rect.y;
  g.range = std::max(0.0f, c->rect.h - v->rect.h);
  g.parent_scale = c->parent_scale.y;
  return g;
}

}  // namespace

float ScrollView::vertical_normalized_position() const {
  auto g = geometry(*this);
  if (!g || g->range <= 0) return 1;
  return clamp01(1 - g->scrolled / g->range);
}

void ScrollView::set_vertical_normalized_position(float position) {
  auto g = geometry(*this);
  if (!g || !std::isfinite(position)) return;
  const float wanted = (1 - clamp01(position)) * g->range;
  move_content((wanted - g->scrolled) / g->parent_scale);
}

float ScrollView::move_content(float dy) {
  auto g = geometry(*this);
  if (!g) return 0;
  const float target = std::clamp(g->scrolled + dy * g->parent_scale, 0.0f, g->range);
  const float moved_px = target - g->scrolled;
  const float moved = moved_px / g->parent_scale;
  content->rect_transform()->anchored_position.y += moved;
  return moved;
}

void ScrollView::on_begin_drag(const PointerEvent& /*event*/) {
  dragging_ = true;
  velocity_ = 0;
}

void ScrollView::on_drag(const PointerEvent& event) {
  auto g = geometry(*this);
  if (!g) return;
  // Screen y grows downwards; a finger moving up pulls the content up.
  moved_this_frame_ += move_content(-event.delta.y / g->parent_scale);
}

void ScrollView::on_end_drag(const PointerEvent& /*event*/) { dragging_ = false; }

void ScrollView::on_scroll(float turns) {
  if (dragging_ || !std::isfinite(turns)) return;
  velocity_ = 0;
  move_content(-turns * wheel_step);
}

void ScrollView::on_late_update() {
  const float dt = game_clock().unscaled_delta_time();
  if (dragging_) {
    // Smoothed, so one uneven frame at the end of a flick does not decide the glide.
    if (dt > 0) velocity_ = lerp(velocity_, moved_this_frame_ / dt, std::min(1.0f, dt * 10));
  } else if (inertia && velocity_ != 0 && dt > 0) {
    const float asked = velocity_ * dt;
    const float moved = move_content(asked);
    velocity_ *= std::pow(std::clamp(deceleration_rate, 0.0f, 1.0f), dt);
    // Stop at an edge, and once the glide is too slow to see.
    if (std::abs(moved) < std::abs(asked) * 0.5f || std::abs(velocity_) < 1) velocity_ = 0;
  } else if (!inertia) {
    velocity_ = 0;
  }
  moved_this_frame_ = 0;
  const float position = vertical_normalized_position();
  if (has_last_position_ && std::abs(position - last_position_) > 1e-6f) on_value_changed.invoke(position);
  last_position_ = position;
  has_last_position_ = true;
}

}  // namespace engine
