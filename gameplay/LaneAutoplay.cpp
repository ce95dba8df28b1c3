#include "gameplay/LaneAutoplay.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"

LaneAutoplay::LaneAutoplay(engine::Engine& engine, TargetSource source, LanePlace place, float offset_ms)
    : alive_(std::make_shared<bool>(true)),
      source_(std::move(source)),
      place_(std::move(place)),
      offset_seconds_(offset_ms / 1000.0f) {
  // Hooks cannot be taken back from an engine, so the hook holds a flag that the destructor
  // clears instead of a pointer that could dangle.
  std::weak_ptr<bool> alive = alive_;
  engine::EngineHooks hooks;
  hooks.poll_events = [this, alive, &engine] {
    if (auto flag = alive.lock(); flag && *flag) step(engine.clock().delta_time());
  };
  engine.add_hooks(std::move(hooks));
}

LaneAutoplay::~LaneAutoplay() {
  *alive_ = false;
  // Lift the fingers so that a later round does not inherit a held touch.
  if (engine::Input* input = engine::Input::current())
    for (const Press& p : active_) input->feed_touch(p.touch_id, engine::TouchPhase::ENDED, p.position);
}

void LaneAutoplay::step(float next_frame_seconds) {
  engine::Input* input = engine::Input::current();
  if (!input || !source_ || !place_) return;
  const float dt = std::max(0.0f, next_frame_seconds);

  targets_.clear();
  source_(targets_);

  // Forget targets that are gone: a new round may hand out the same ids again.
  for (auto it = pressed_.begin(); it != pressed_.end();) {
    const bool live =
        std::any_of(targets_.begin(), targets_.end(), [&](const AutoplayTarget& t) { return t.id == *it; });
    it = live ? std::next(it) : pressed_.erase(it);
  }

  auto release = [&](const Press& p) { input->feed_touch(p.touch_id, engine::TouchPhase::ENDED, p.position); };
  // The frame about to run moves every target by speed * dt; a target is due when, after that
  // move, it stands `offset` seconds of fall past the line (or before it, for a negative offset).
  auto due = [&](float distance, float speed) {
    if (!(speed > 0)) return false;
    return distance - speed * dt <= -speed * offset_seconds_;
  };

  // Taps lift on the step after their press; holds lift when the note's end is due, or at once
  // when the note is gone (it was ended by the game).
  std::erase_if(active_, [&](Press& p) {
    if (p.tap) {
      release(p);
      return true;
    }
    const auto it =
        std::find_if(targets_.begin(), targets_.end(), [&](const AutoplayTarget& t) { return t.id == p.target; });
    if (it == targets_.end() || due(it->distance + it->hold, it->speed)) {
      release(p);
      return true;
    }
    return false;
  });

  if (!enabled_) return;
  for (const AutoplayTarget& t : targets_) {
    if (pressed_.count(t.id) || !due(t.distance, t.speed)) continue;
    pressed_.insert(t.id);
    // A finger still down in this lane (a hold whose end is due this very frame) lifts first, so
    // its release cannot reach the note pressed now.
    std::erase_if(active_, [&](const Press& p) {
      if (p.lane != t.lane) return false;
      release(p);
      return true;
    });
    Press p;
    p.touch_id = FIRST_TOUCH_ID + next_touch_;
    next_touch_ = (next_touch_ + 1) % TOUCH_ID_COUNT;
    p.position = place_(t.lane);
    p.lane = t.lane;
    p.target = t.id;
    p.tap = !(t.hold > 0);
    input->feed_touch(p.touch_id, engine::TouchPhase::BEGAN, p.position);
    ++presses_;
    if (!p.tap) ++holds_;
    active_.push_back(p);
  }
}
