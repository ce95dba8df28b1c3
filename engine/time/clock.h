#pragma once
// The engine's clocks. Only the frame loop advances them, with the frame time it is given, so
// tests drive time frame by frame and nothing in game code reads the wall clock.
#include <cstdint>

namespace engine {

class Clock {
 public:
  /* READING */
  float delta_time() const { return static_cast<float>(delta_); }  ///< scaled seconds of this frame
  float unscaled_delta_time() const { return static_cast<float>(unscaled_delta_); }
  float time() const { return static_cast<float>(time_); }  ///< scaled seconds since start-up
  float unscaled_time() const { return static_cast<float>(unscaled_time_); }
  float realtime_since_startup() const { return static_cast<float>(unscaled_time_); }
  float time_since_scene_load() const { return static_cast<float>(time_ - scene_load_time_); }
  float fixed_delta_time() const { return static_cast<float>(fixed_delta_); }
  float fixed_time() const { return static_cast<float>(fixed_time_); }
  // Full precision, for waits that must not drift over long runs.
  double time_precise() const { return time_; }
  double unscaled_time_precise() const { return unscaled_time_; }
  int64_t frame_count() const { return frame_count_; }
  int64_t fixed_step_count() const { return fixed_steps_; }
  float time_scale() const { return time_scale_; }

  /* SETTING */
  // Negative or non-finite scales are refused (they would run time backwards or poison it).
  void set_time_scale(float scale);
  void set_fixed_delta_time(float seconds);
  // Frame times above this are clipped (a debugger pause must not launch a thousand fixed steps).
  void set_max_delta_time(float seconds) { max_delta_ = seconds; }

  /* DRIVING (the frame loop) */
  void begin_frame(float unscaled_seconds);
  // True while another fixed step is owed; advances the fixed clock by one step each time.
  bool next_fixed_step();
  void mark_scene_loaded() { scene_load_time_ = time_; }

 private:
  double delta_ = 0, unscaled_delta_ = 0;
  double time_ = 0, unscaled_time_ = 0, scene_load_time_ = 0;
  float time_scale_ = 1;
  double fixed_delta_ = 0.02, fixed_time_ = 0, fixed_accumulator_ = 0;
  float max_delta_ = 1.0f / 3.0f;
  int64_t frame_count_ = 0, fixed_steps_ = 0;
};

}  // namespace engine
