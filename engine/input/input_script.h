#pragma once
// InputScript: touches, keys and text laid out frame by frame, played into an engine (tests).
//
//   InputScript s;
//   s.touch(0, TouchPhase::BEGAN, {320, 600}).next_frame().touch(0, TouchPhase::ENDED, {320, 600});
//   s.play(engine);   // two frames; the button under (320, 600) clicked once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class Engine;

class InputScript {
 public:
  /* WRITING (on the current frame) */
  InputScript& touch(int id, TouchPhase phase, Vec2 position);
  InputScript& key(Key key, bool down);
  InputScript& text(std::string utf8);
  // Moves on by `count` frames (later events go there).
  InputScript& next_frame(int count = 1);
  // Press now, release `hold_frames` later at the same place (the script ends on the release frame).
  InputScript& tap(Vec2 position, int id = 0, int hold_frames = 1);
  // Press at `from`, move to `to` in `frames` equal steps, one per frame, release there.
  InputScript& drag(Vec2 from, Vec2 to, int frames, int id = 0);
  // Key down now, up `hold_frames` later.
  InputScript& press_key(Key key, int hold_frames = 1);

  int frame_count() const { return static_cast<int>(frames_.size()); }

  /* PLAYING */
  // For each frame: feeds its events to Input::current(), then runs engine.frame(seconds).
  // Logs an error and plays nothing without an installed Input.
  void play(Engine& engine, float seconds = 1.0f / 60.0f) const;
  // Feeds one frame's events to `input` (no engine; for tests of Input alone).
  void feed_frame(Input& input, int frame) const;

 private:
  struct Step {
    enum class Kind { TOUCH, KEY, TEXT } kind = Kind::TOUCH;
    int id = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    Vec2 position;
    Key key = Key::NONE;
    bool down = false;
    std::string text;
  };
  std::vector<Step>& here();
  std::vector<std::vector<Step>> frames_{1};
  int cursor_ = 0;
};

}  // namespace engine
