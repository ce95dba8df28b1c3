/*
 * Builds one repeating sequence at start: grow, shrink, wait; a cycle lasts 2 × time + delayTime,
 * 6 seconds by default.
 */
#include "effects/ScaleInOut.h"

#include "engine/scene/node.h"
#include "engine/tween/node_tweens.h"

void ScaleInOut::on_start() {
  const engine::Vec3 s = node()->transform().local_scale();
  engine::Sequence seq = engine::make_sequence(node());
  seq.append(engine::tween_scale(node(), s * scale, time));
  seq.append(engine::tween_scale(node(), s, time));
  seq.append_interval(delayTime);
  seq.tween().set_loops(-1);
}
