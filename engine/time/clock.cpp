/*
 * Advances scaled, unscaled and fixed-step time from the frame times it is given. begin_frame()
 * adds the frame's scaled time to fixed_accumulator_, and next_fixed_step(), called until it
 * returns false, pays that out in steps of fixed_delta_.
 */
#include "engine/time/clock.h"

#include <cmath>
#include <string>

#include "engine/log/log.h"

namespace engine {

void Clock::set_time_scale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    log_warning("time",
                "set_time_scale: refused " + std::to_string(scale) + "; keeping " + std::to_string(time_scale_));
    return;
  }
  time_scale_ = scale;
}

void Clock::set_fixed_delta_time(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    log_warning("time", "set_fixed_delta_time: refused " + std::to_string(seconds));
    return;
  }
  fixed_delta_ = seconds;
}

void Clock::begin_frame(float unscaled_seconds) {
  if (!std::isfinite(unscaled_seconds) || unscaled_seconds < 0) unscaled_seconds = 0;
  // Clipped before scaling, so at a time scale of 2 delta_ can still reach twice max_delta_.
  if (unscaled_seconds > max_delta_) unscaled_seconds = max_delta_;
  ++frame_count_;
  unscaled_delta_ = unscaled_seconds;
  unscaled_time_ += unscaled_seconds;
  delta_ = static_cast<double>(unscaled_seconds) * time_scale_;
  time_ += delta_;
  fixed_accumulator_ += delta_;
}

bool Clock::next_fixed_step() {
  // A small tolerance so that a 60 Hz frame of 1/60 s still owes exactly the steps it should.
  if (fixed_accumulator_ + 1e-9 < fixed_delta_) return false;
  // The remainder carries over: 0.05 s owed at a step of 0.02 gives two steps and leaves 0.01 for
  // the next frame.
  fixed_accumulator_ -= fixed_delta_;
  fixed_time_ += fixed_delta_;
  ++fixed_steps_;
  return true;
}

}  // namespace engine
