#include "effects/ShakeRandom.h"

#include "engine/scene/node.h"
#include "engine/time/random.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/shake_tween.h"

void ShakeRandom::on_start() {
  delay = engine::random().float_in_range(minTime, maxTime);
  engine::Sequence seq = engine::make_sequence(this);
  seq.append_interval(delay);
  seq.append(engine::tween_shake_rotation(node(), timeShake, strengthRotate.z, 10, 90, true));
  seq.tween().set_loops(1000);
}

// The sequence carries the component as its target: it goes with it.
void ShakeRandom::on_destroy() { engine::kill_tweens_of(this); }
