#pragma once
// Engine: the running game's context. It owns the clocks, the random source, the scene tree, the
// routine and tween runners, the main-thread queue and the debug console, and lays out one frame.
//
// One Engine exists at a time (tests make one per test). Game code reaches its parts through
// Engine::current() or the short accessors below. The presentation layer (window, input, audio,
// drawing) plugs in through EngineHooks so that the frame stays the same headless and windowed.
#include <functional>
#include <memory>

#include "engine/console/console.h"
#include "engine/core/main_queue.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/scene/scene_tree.h"
#include "engine/time/clock.h"
#include "engine/time/random.h"
#include "engine/tween/tween_runner.h"

namespace engine {

class WebClient;
class BackgroundWorker;

struct EngineHooks {
  std::function<void()> poll_events;     ///< window and device events, before the frame time is taken
  std::function<void()> dispatch_input;  ///< after worker results, before the fixed steps
  std::function<void()> before_update;   ///< after input, e.g. the audio clock read for this frame
  std::function<void()> draw;            ///< after everything destroyed this frame has been freed
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine, or nullptr.
  static Engine* current();

  Clock& clock() { return clock_; }
  // The one random source (engine/time/random.h); starts from Random::DEFAULT_SEED.
  Random& random() { return random_; }
  SceneTree& tree() { return tree_; }
  RoutineScheduler& routines() { return routines_; }
  TweenRunner& tweens() { return tweens_; }
  MainQueue& main_queue() { return main_queue_; }
  Console& console() { return console_; }
  // The web client whose answers arrive through this engine's main queue, made on first use (its
  // worker thread starts then). It goes before the queue does; nothing of it runs afterwards.
  WebClient& web();
  // The worker for long pieces of work whose results arrive through this engine's main queue,
  // made on first use. It goes before the queue does, waiting for the piece it runs.
  BackgroundWorker& background();
  // True while the worker has a piece queued or running (false when it was never made).
  bool background_busy() const;

  // Adds a hook set; each hook runs in the order the sets were added.
  void add_hooks(EngineHooks hooks);

  // One frame that lasted `unscaled_seconds` of real time (the driven clock: tests pass a fixed step).
  void frame(float unscaled_seconds);
  // Runs `count` frames of `seconds` each (tests).
  void step_frames(int count, float seconds = 1.0f / 60.0f);

  void set_app_paused(bool paused) { tree_.broadcast_app_pause(paused); }
  void set_app_focused(bool focused) { tree_.broadcast_app_focus(focused); }
  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  // Declaration order is destruction order in reverse: the tree goes first so that the destroy
  // callbacks it runs can still stop routines and tweens.
  Clock clock_;
  Random random_;
  MainQueue main_queue_;
  std::unique_ptr<WebClient> web_;                // after the queue it posts to, so it is destroyed first
  std::unique_ptr<BackgroundWorker> background_;  // likewise
  Console console_;
  TweenRunner tweens_;
  RoutineScheduler routines_;
  std::vector<EngineHooks> hooks_;
  bool quit_requested_ = false;
  Engine* previous_current_ = nullptr;
  SceneTree tree_;
};

/* SHORT ACCESSORS (valid while an engine runs) */
Clock& game_clock();
SceneTree& scene_tree();

}  // namespace engine
