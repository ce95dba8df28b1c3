#pragma once
// The application's frame loop: runs Engine::frame() until a frame or time limit is reached or
// someone asks to quit.
//
// Paced: each frame takes the real time since the last one (clipped by the clock), and the loop
// sleeps so that no more than the target frame rate is run (vsync, when the window has it, paces
// too). Fixed: every frame is 1 / target_fps long and frames run back to back as fast as they
// can (headless runs and tests).
#include <cstdint>

namespace engine {

class Engine;

struct FrameLoopOptions {
  int64_t max_frames = -1;  ///< stop after this many frames; negative: no limit
  double max_seconds = -1;  ///< stop once this much unscaled game time has passed; negative: no limit
  int target_fps = 60;      ///< values below 1 are taken as 60
  bool fixed_step = false;  ///< true: fixed frame time, no sleeping
};

struct FrameLoopResult {
  int64_t frames = 0;       ///< frames run by this call
  double game_seconds = 0;  ///< unscaled game time that passed during them
  bool quit_requested = false;
  int stop_signal = 0;  ///< the stop signal that ended the loop (engine/platform/stop_signals.h), or 0
};

// Runs frames of `engine` as described above. Returns when a limit is reached, a quit is asked
// for (Engine::request_quit, e.g. the window was closed) or a stop signal has come.
FrameLoopResult run_frame_loop(Engine& engine, const FrameLoopOptions& options);

}  // namespace engine
