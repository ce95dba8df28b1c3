/*
 * Drives a root canvas's RectTransform from the Screen size and the scale factor. refresh() runs
 * on creation, when a scaler is added, and at each input step.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/scene/node.h"

namespace engine {

float Canvas::scale_factor() const {
  auto* scaler = node()->get_component<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->scale_for(Screen::size()) : 1.0f;
}

Vec2 Canvas::size() const {
  const float sf = scale_factor();
  const Vec2 s = Screen::size();
  return {s.x / sf, s.y / sf};
}

bool Canvas::is_root() const {
  for (const Node* n = node()->parent(); n; n = n->parent())
    if (n->get_component<Canvas>()) return false;
  return true;
}

void Canvas::refresh() {
  // A nested canvas keeps its own RectTransform fields, since it is laid out like any other node.
  if (!is_root()) return;
  RectTransform* rt = node()->rect_transform();
  if (!rt) rt = &node()->make_rect_transform();
  const float sf = scale_factor();
  const Vec2 screen = Screen::size();
  rt->anchor_min = {0, 0};
  rt->anchor_max = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  // With a 1280 x 2276 screen, the default 640 x 1138 reference and an enabled scaler, sf is 2, so
  // this is 640 x 1138 units.
  rt->size_delta = {screen.x / sf, screen.y / sf};
  rt->anchored_position = {screen.x / 2, screen.y / 2};
  rt->set_local_scale({sf, sf, 1});
  rt->set_local_position({screen.x / 2, screen.y / 2, 0});
}

void Canvas::on_create() {
  node()->make_rect_transform();
  refresh();
}

float CanvasScaler::scale_for(Vec2 screen) const {
  if (screen.x <= 0 || screen.y <= 0 || reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1.0f;
  const float m = clamp01(match);
  // Blending the logarithms keeps the factor between the two ratios in a way that treats
  // doubling and halving alike (a plain average would favour the larger ratio).
  const float log_w = std::log(screen.x / reference_resolution.x);
  const float log_h = std::log(screen.y / reference_resolution.y);
  // Ratios 2 and 0.5 at match 0.5 give exp(0) = 1, where a plain average gives 1.25.
  const float scale = std::exp(lerp(log_w, log_h, m));
  // Callers divide by the factor, so a zero or non-finite result must not get out.
  return scale > 0 && std::isfinite(scale) ? scale : 1.0f;
}

void CanvasScaler::on_create() {
  if (auto* canvas = node()->get_component<Canvas>()) canvas->refresh();
}

}  // namespace engine
