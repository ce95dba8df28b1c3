/*
 * Feeds queued lines to the engine's console from the draw hook, pausing whenever a command sets a
 * hold. The queue, the hold and the exit status live in one State that the hook reaches through a
 * weak pointer, so a hook that fires after the script is gone does nothing. Each pass settles the
 * hold first, then runs lines, and last reports the end of input.
 */
#include "engine/console/console_script.h"

#include <deque>

#include "engine/core/engine.h"

namespace engine {
namespace {
ConsoleScript* g_current = nullptr;
}

struct ConsoleScript::State {
  Engine* engine = nullptr;
  std::deque<std::string> lines;
  std::function<bool()> hold;
  int64_t hold_frame = 0;  ///< the hold is first asked on a frame after this one
  bool input_ended = false;
  bool finished_reported = false;
  int status = 0;
};

ConsoleScript::ConsoleScript(Engine& engine) : state_(std::make_shared<State>()), previous_current_(g_current) {
  g_current = this;
  state_->engine = &engine;
  EngineHooks hooks;
  // The hook may outlive the script (the engine keeps its hooks): it holds the state weakly.
  std::weak_ptr<State> weak = state_;
  hooks.draw = [weak] {
    if (std::shared_ptr<State> s = weak.lock())
      if (ConsoleScript* script = ConsoleScript::current(); script && script->state_ == s) script->run_pending();
  };
  engine.add_hooks(std::move(hooks));
}

ConsoleScript::~ConsoleScript() {
  if (g_current == this) g_current = previous_current_;
}

ConsoleScript* ConsoleScript::current() { return g_current; }

void ConsoleScript::push_line(std::string line) {
  state_->lines.push_back(std::move(line));
  // With the input already ended, a late line makes on_finished run again after it.
  state_->finished_reported = false;
}

void ConsoleScript::end_input() { state_->input_ended = true; }

void ConsoleScript::hold_until(std::function<bool()> done) {
  state_->hold = std::move(done);
  state_->hold_frame = state_->engine->clock().frame_count();
}

void ConsoleScript::hold_frames(int frames) {
  // Zero or less counts as one. Called at frame 10 with 2, the hold ends once the frame count
  // reads 12.
  const int64_t until = state_->engine->clock().frame_count() + (frames < 1 ? 1 : frames);
  Engine* engine = state_->engine;
  hold_until([engine, until] { return engine->clock().frame_count() >= until; });
}

void ConsoleScript::fail(int status) {
  if (status > state_->status) state_->status = status;
}

int ConsoleScript::exit_status() const { return state_->status; }

bool ConsoleScript::busy() const { return state_->hold || !state_->lines.empty(); }

void ConsoleScript::run_pending() {
  // Keep the state alive even if a command ends the script.
  std::shared_ptr<State> s = state_;
  if (s->hold) {
    if (s->engine->clock().frame_count() <= s->hold_frame || !s->hold()) return;
    s->hold = nullptr;
  }
  // The hold is tested again after each line, since execute() may have just set one.
  while (!s->hold && !s->lines.empty()) {
    std::string line = std::move(s->lines.front());
    s->lines.pop_front();
    s->engine->console().execute(line);
  }
  if (!s->hold && s->lines.empty() && s->input_ended && !s->finished_reported) {
    // Set before the callback, so a nested run_pending() does not report twice.
    s->finished_reported = true;
    if (on_finished) on_finished();
  }
}

}  // namespace engine
