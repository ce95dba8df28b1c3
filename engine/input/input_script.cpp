/*
 * Records touches, keys and text as steps grouped by frame, then replays them into an Input. New
 * steps go to the frame at cursor_, which never moves back. The longer gestures are built from
 * touch, key and next_frame, and play feeds each frame's steps in written order before running
 * that engine frame.
 */
#include "engine/input/input_script.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace engine {

std::vector<InputScript::Step>& InputScript::here() {
  // The returned reference lasts only until frames_ grows again, so callers use it at once.
  if (static_cast<int>(frames_.size()) <= cursor_) frames_.resize(static_cast<size_t>(cursor_) + 1);
  return frames_[static_cast<size_t>(cursor_)];
}

InputScript& InputScript::touch(int id, TouchPhase phase, Vec2 position) {
  Step s;
  s.kind = Step::Kind::TOUCH;
  s.id = id;
  s.phase = phase;
  s.position = position;
  here().push_back(std::move(s));
  return *this;
}

InputScript& InputScript::key(Key key, bool down) {
  Step s;
  s.kind = Step::Kind::KEY;
  s.key = key;
  s.down = down;
  here().push_back(std::move(s));
  return *this;
}

InputScript& InputScript::text(std::string utf8) {
  Step s;
  s.kind = Step::Kind::TEXT;
  s.text = std::move(utf8);
  here().push_back(std::move(s));
  return *this;
}

InputScript& InputScript::next_frame(int count) {
  cursor_ += std::max(0, count);
  // Creates the frame even if no step follows: next_frame(3) on a fresh script makes frame_count()
  // 4, and play runs the empty frames too.
  here();
  return *this;
}

InputScript& InputScript::tap(Vec2 position, int id, int hold_frames) {
  touch(id, TouchPhase::BEGAN, position);
  // At least one frame on, or press and release would share a frame.
  next_frame(std::max(1, hold_frames));
  return touch(id, TouchPhase::ENDED, position);
}

InputScript& InputScript::drag(Vec2 from, Vec2 to, int frames, int id) {
  frames = std::max(1, frames);
  touch(id, TouchPhase::BEGAN, from);
  // With frames = 4 and x going from 0 to 100, the moves land on 25, 50, 75 and 100; the release
  // comes one frame later, the sixth.
  for (int i = 1; i <= frames; ++i) {
    next_frame();
    touch(id, TouchPhase::MOVED, lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
  }
  next_frame();
  return touch(id, TouchPhase::ENDED, to);
}

InputScript& InputScript::press_key(Key k, int hold_frames) {
  key(k, true);
  next_frame(std::max(1, hold_frames));
  return key(k, false);
}

void InputScript::feed_frame(Input& input, int frame) const {
  if (frame < 0 || frame >= frame_count()) return;
  for (const Step& s : frames_[static_cast<size_t>(frame)]) {
    switch (s.kind) {
      case Step::Kind::TOUCH:
        input.feed_touch(s.id, s.phase, s.position);
        break;
      case Step::Kind::KEY:
        input.feed_key(s.key, s.down);
        break;
      case Step::Kind::TEXT:
        input.feed_text(s.text);
        break;
    }
  }
}

void InputScript::play(Engine& engine, float seconds) const {
  Input* input = Input::current();
  if (!input) {
    log_error("input", "InputScript::play: no Input is installed; call install_ui(engine) first");
    return;
  }
  for (int f = 0; f < frame_count(); ++f) {
    feed_frame(*input, f);
    engine.frame(seconds);
  }
}

}  // namespace engine
