/*
 * Sways x along a cosine of the engine clock. on_enable draws the phase and sets moving_;
 * on_update computes the offset and hands it to the virtual Apply, which a subclass can redirect.
 */
#include "effects/MovingLoop.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/time/random.h"

namespace {
// The motions log under one tag.
constexpr const char* TAG = "Motions";
}  // namespace

void MovingLoop::on_enable() {
  moving_ = false;
  if (speed == 0 || !std::isfinite(speed)) {
    engine::log_warning(TAG, "MovingLoop on " + node()->name() + " has speed 0; it stays where it is");
    return;
  }
  // Dividing by speed keeps the start shift between 0 and 1 radian at any speed, so objects
  // enabled together need not move in step.
  phase = engine::random().float_in_range(0, 1) / speed;
  speed *= engine::random().float_in_range(0, 1) > 0.5f ? 1.0f : -1.0f;
  moving_ = true;
}

void MovingLoop::on_update() {
  if (!moving_) return;
  const float t = engine::Engine::current()->clock().time();
  const float fraction = (std::cos((t + phase) * speed) + 1.0f) / 2.0f;
  // Maps fraction 0..1 onto -range..range: with range 3, a fraction of 0.75 gives 1.5.
  offset = -range + (range - -range) * fraction;
  Apply(offset);
}

void MovingLoop::Apply(float x) {
  engine::Transform& t = node()->transform();
  position = t.position();
  position.x = x;
  t.set_position(position);
}
