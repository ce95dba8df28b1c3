#include "engine/core/engine.h"

#include <cstdlib>

#include "engine/core/background_worker.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : routines_(clock_), previous_current_(g_current) {
  g_current = this;
  tree_.on_scene_loaded = [this] { clock_.mark_scene_loaded(); };
}

WebClient& Engine::web() {
  if (!web_) web_ = std::make_unique<WebClient>(main_queue_);
  return *web_;
}

BackgroundWorker& Engine::background() {
  if (!background_) background_ = std::make_unique<BackgroundWorker>(main_queue_);
  return *background_;
}

bool Engine::background_busy() const { return background_ && background_->busy(); }

Engine::~Engine() {
  // Free the scene while this engine is still current, so destroy callbacks find their engine.
  for (size_t i = tree_.root_count(); i-- > 0;) tree_.request_destroy(tree_.root(i));
  tree_.flush_destroyed();
  if (g_current == this) g_current = previous_current_;
}

Engine* Engine::current() { return g_current; }

void Engine::add_hooks(EngineHooks hooks) { hooks_.push_back(std::move(hooks)); }

void Engine::frame(float unscaled_seconds) {
  auto run = [this](std::function<void()> EngineHooks::*which) {
    for (size_t i = 0; i < hooks_.size(); ++i)
      if (hooks_[i].*which) (hooks_[i].*which)();
  };
  // Platform events first: they belong to the frame about to run.
  run(&EngineHooks::poll_events);
  // The frame time is taken once; everything below reads the same clock.
  clock_.begin_frame(unscaled_seconds);
  tweens_.begin_frame(clock_.frame_count());
  // Worker results posted before this frame began (web answers, loaded clips, console lines).
  main_queue_.drain();
  run(&EngineHooks::dispatch_input);
  run(&EngineHooks::before_update);
  // As many fixed steps as the scaled clock owes.
  while (clock_.next_fixed_step()) {
    tree_.run_fixed_update();
    routines_.resume_fixed_step();
  }
  tree_.run_start_and_update();
  // Routines resume after every update, so a wait started in an update resumes next frame.
  routines_.resume_update();
  tree_.run_late_update();
  tweens_.step(clock_.delta_time(), clock_.unscaled_delta_time(), clock_.frame_count());
  // A scene change replaces the scene before anything of the old one is drawn again.
  tree_.run_scene_change();
  // Free what was destroyed this frame before drawing, so a destroyed object is never drawn.
  tree_.flush_destroyed();
  run(&EngineHooks::draw);
  // End-of-frame waits resume after drawing (screenshots read the finished frame).
  routines_.resume_end_of_frame();
  tree_.flush_destroyed();
}

void Engine::step_frames(int count, float seconds) {
  for (int i = 0; i < count; ++i) frame(seconds);
}

Clock& game_clock() {
  Engine* e = Engine::current();
  if (!e) {
    log_error("engine", "game_clock(): no engine is running");
    std::abort();  // a programming error with no sane value to return
  }
  return e->clock();
}

SceneTree& scene_tree() {
  Engine* e = Engine::current();
  if (!e) {
    log_error("engine", "scene_tree(): no engine is running");
    std::abort();
  }
  return e->tree();
}

}  // namespace engine
