/*
 * Pulses the object's scale on each beat: out to scale, then back to the rest size, each leg
 * lasting time seconds.
 */
#include "effects/ImageScaleTick.h"

#include "engine/scene/node.h"
#include "engine/tween/node_tweens.h"

void ImageScaleTick::on_start() {
  const engine::Vec3 s = node()->transform().local_scale();
  restScale = {s.x, s.y};
  started_ = true;
}

void ImageScaleTick::Tick(int) {
  if (!started_) on_start();
  pulse_.kill();  // a beat that comes before the last pulse is back starts a new one
  engine::Node* n = node();
  n->transform().set_local_scale({restScale.x, restScale.y, 0});
  const engine::Vec3 back{restScale.x, restScale.y, 0};
  engine::Handle<ImageScaleTick> self(this);
  pulse_ = engine::tween_scale(n, engine::Vec3{scale.x, scale.y, 0}, time).on_complete([self, back] {
    // pulse_ now holds the way back, so the kill in Tick stops whichever leg is running; the weak
    // handle covers a component destroyed meanwhile.
    if (ImageScaleTick* me = self.get()) me->pulse_ = engine::tween_scale(me->node(), back, me->time);
  });
}
