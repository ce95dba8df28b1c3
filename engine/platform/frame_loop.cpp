#include "engine/platform/frame_loop.h"

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/platform/stop_signals.h"

namespace engine {

FrameLoopResult run_frame_loop(Engine& engine, const FrameLoopOptions& options) {
  using SteadyClock = std::chrono::steady_clock;
  const int fps = options.target_fps >= 1 ? options.target_fps : 60;
  const double step = 1.0 / fps;
  const auto frame_budget = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(step));

  FrameLoopResult result;
  const double start_time = engine.clock().unscaled_time_precise();
  auto limit_reached = [&] {
    if (options.max_frames >= 0 && result.frames >= options.max_frames) return true;
    // A tolerance well under a frame, so that 2 s at 1/60 s per frame is 120 frames, not 121
    // through the rounding of float frame times.
    if (options.max_seconds >= 0 && result.game_seconds + step * 1e-3 >= options.max_seconds) return true;
    return false;
  };

  auto last = SteadyClock::now();
  auto deadline = last + frame_budget;
  // The first paced frame has no previous frame to measure against: it gets one step.
  bool first = true;
  while (!limit_reached() && !engine.quit_requested() && stop_signal() == 0) {
    double dt = step;
    const auto frame_start = SteadyClock::now();
    if (!options.fixed_step && !first) dt = std::chrono::duration<double>(frame_start - last).count();
    first = false;
    last = frame_start;

    engine.frame(static_cast<float>(dt));
    ++result.frames;
    result.game_seconds = engine.clock().unscaled_time_precise() - start_time;

    if (!options.fixed_step) {
      // Deadlines advance by whole frame budgets, so sleeping never adds up to drift; vsync may
      // already have waited, and then there is little or nothing left to sleep. A display faster
      // than the target (or one without vsync) does not run the game faster.
      const auto now = SteadyClock::now();
      if (now < deadline) std::this_thread::sleep_until(deadline);
      deadline += frame_budget;
      // Far behind (a slow frame, a debugger stop): start counting again rather than rush to catch up.
      if (SteadyClock::now() > deadline + frame_budget) deadline = SteadyClock::now() + frame_budget;
    }
  }
  result.quit_requested = engine.quit_requested();
  result.stop_signal = stop_signal();
  return result;
}

}  // namespace engine
