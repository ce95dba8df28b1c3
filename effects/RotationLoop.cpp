/*
 * Starts one linear tween of a full turn from the node's own angle and leaves the spinning to it.
 */
#include "effects/RotationLoop.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tween/node_tweens.h"

namespace {
// The motions log under one tag.
constexpr const char* TAG = "Motions";
}  // namespace

void RotationLoop::on_start() {
  if (timePerLoop <= 0) {
    engine::log_warning(TAG, "RotationLoop on " + node()->name() + " needs a positive time per turn");
    return;
  }
  const float from = node()->transform().local_rotation();
  // At the default 10 seconds a turn, 10000 loops last 100000 seconds, about 27.8 hours.
  engine::tween_rotation(node(), from + 360.0f, timePerLoop).set_ease(engine::Ease::LINEAR).set_loops(10000);
}
