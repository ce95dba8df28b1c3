#include "ui/CanvasScaleMatchModifier.h"

#include "engine/render/screen.h"
#include "engine/scene/node.h"

float CanvasScaleMatchModifier::MatchFor(engine::Vec2 size) {
  // Multiplication first, in 32-bit floats: 1080 x 1920 lands exactly on the reference.
  const float t = REFERENCE_SIZE.x * size.y / size.x;
  return t < REFERENCE_SIZE.y ? 1.0f : 0.0f;
}

engine::Vec2 CanvasScaleMatchModifier::GetScreenSize() { return engine::Screen::size(); }

void CanvasScaleMatchModifier::on_create() {
  scaler_ = node()->get_component<engine::CanvasScaler>();
  UpdateMatch();
}

void CanvasScaleMatchModifier::UpdateMatch() {
  const engine::Vec2 size = GetScreenSize();
  if (size.x <= 1 || size.y <= 1) return;  // minimised: nothing sensible to fit to
  if (size.x == lastScreenSize_.x && size.y == lastScreenSize_.y) return;
  lastScreenSize_ = size;
  engine::CanvasScaler* scaler = scaler_.get();
  if (!scaler) return;
  scaler->match = MatchFor(size);
  // The canvas takes the new scale at once, so this frame's layout already reads it.
  if (auto* canvas = node()->get_component<engine::Canvas>()) canvas->refresh();
}
