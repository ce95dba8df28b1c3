/*
 * Drives small motions in two ways: most components start a tween or a sequence and leave it to
 * run, while the sway works out its place from the clock on each update. What a tween must return
 * to is read from the node when the component starts. The interface sway reuses the whole sway
 * calculation and replaces only the step that writes the result.
 */
#include "characters/Motions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioManager2.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/node.h"
#include "engine/time/random.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/shake_tween.h"

namespace {
constexpr const char* TAG = "Motions";
}  // namespace

/* IMAGE SCALE TICK */

void ImageScaleTick::on_start() {
  const engine::Vec3 s = node()->transform().local_scale();
  restScale = {s.x, s.y};
  started_ = true;
}

void ImageScaleTick::Tick(int) {
  // The rest scale must be read before the first pulse changes it, so a beat that comes early does
  // the start's work here.
  if (!started_) on_start();
  pulse_.kill();  // a beat that comes before the last pulse is back starts a new one
  engine::Node* n = node();
  // Each pulse leaves from the rest size, not from wherever the stopped one had got to.
  n->transform().set_local_scale({restScale.x, restScale.y, 0});
  const engine::Vec3 back{restScale.x, restScale.y, 0};
  // The callback may outlive the component, so it holds a weak handle and checks it before use.
  engine::Handle<ImageScaleTick> self(this);
  pulse_ = engine::tween_scale(n, engine::Vec3{scale.x, scale.y, 0}, time).on_complete([self, back] {
    // The way back takes over pulse_, so the kill on the next beat reaches whichever half is
    // running.
    if (ImageScaleTick* me = self.get()) me->pulse_ = engine::tween_scale(me->node(), back, me->time);
  });
}

/* MOVING LOOP */

void MovingLoop::on_enable() {
  moving_ = false;
  if (speed == 0 || !std::isfinite(speed)) {
    engine::log_warning(TAG, "MovingLoop on " + node()->name() + " has speed 0; it stays where it is");
    return;
  }
  // A shift in seconds that is worth 0 to 1 radian once multiplied by speed: at speed 2 it is at
  // most 0.5 s. Objects enabled together therefore sway out of step.
  phase = engine::random().float_in_range(0, 1) / speed;
  speed *= engine::random().float_in_range(0, 1) > 0.5f ? 1.0f : -1.0f;
  moving_ = true;
}

void MovingLoop::on_update() {
  if (!moving_) return;
  const float t = engine::Engine::current()->clock().time();
  // Brings the cosine from -1..1 to 0..1, which the next line spreads over -range..range: with
  // range 3, a fraction of 0.25 gives -1.5. A full sway takes 2 pi / speed seconds, about 3.1 at
  // speed 2.
  const float fraction = (std::cos((t + phase) * speed) + 1.0f) / 2.0f;
  offset = -range + (range - -range) * fraction;
  Apply(offset);
}

void MovingLoop::Apply(float x) {
  engine::Transform& t = node()->transform();
  // Read afresh on each update, so y and z keep what others gave them and only x is replaced.
  position = t.position();
  position.x = x;
  t.set_position(position);
}

void MovingLopUI::on_enable() {
  // The base decides first whether to move at all; the check below can only take that back.
  MovingLoop::on_enable();
  if (moving_ && !node()->rect_transform()) {
    engine::log_warning(TAG, "MovingLopUI on " + node()->name() + " has no layout rectangle; it stays where it is");
    moving_ = false;
  }
}

void MovingLopUI::Apply(float x) {
  if (engine::RectTransform* rt = node()->rect_transform()) rt->anchored_position.x = x;
}

/* SHAKE RANDOM */

void ShakeRandom::on_start() {
  delay = engine::random().float_in_range(minTime, maxTime);
  engine::Sequence seq = engine::make_sequence(this);
  seq.append_interval(delay);
  seq.append(engine::tween_shake_rotation(node(), timeShake, strengthRotate.z, 10, 90, true));
  // A pass lasts the pause plus the shake, 4 to 7 seconds with the default values, so 1000 passes
  // run for over an hour.
  seq.tween().set_loops(1000);
}

// The sequence carries the component as its target: it goes with it.
void ShakeRandom::on_destroy() { engine::kill_tweens_of(this); }

/* SCALE IN OUT */

void ScaleInOut::on_start() {
  const engine::Vec3 s = node()->transform().local_scale();
  engine::Sequence seq = engine::make_sequence(node());
  // Both targets are worked out from the scale read at start, so the size does not drift however
  // many loops run. With the defaults a loop takes 2 + 2 + 2 = 6 seconds.
  seq.append(engine::tween_scale(node(), s * scale, time));
  seq.append(engine::tween_scale(node(), s, time));
  seq.append_interval(delayTime);
  seq.tween().set_loops(-1);
}

/* ROTATION LOOP */

void RotationLoop::on_start() {
  if (timePerLoop <= 0) {
    engine::log_warning(TAG, "RotationLoop on " + node()->name() + " needs a positive time per turn");
    return;
  }
  const float from = node()->transform().local_rotation();
  // A full turn ends at the angle it began with and the linear ease keeps the speed even, so the
  // turns join without a jump.
  engine::tween_rotation(node(), from + 360.0f, timePerLoop).set_ease(engine::Ease::LINEAR).set_loops(10000);
}

/* PLAY ON ENABLE */

void PlayOnEnable::on_enable() {
  // Particles and sound are each optional: a missing one is skipped without a warning.
  if (engine::ParticleBurst* particles = node()->get_component<engine::ParticleBurst>()) particles->emit();
  if (!soundFx.empty())
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(soundFx, "");
}
