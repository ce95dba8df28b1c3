#pragma once
// LaneAutoplay: plays the lanes by itself. It knows nothing of the round's rules: each frame it
// asks a target source for the notes not yet finished (lane, distance of the note's origin above
// the tap line, the speed it falls at, the length of its hold) and presses each note's lane
// through Input's touch feed, at the lane's screen position (asked of a lane place, e.g.
// LaneKeys::LanePosition), on the frame in which the note reaches the line. A note with a hold is
// held until its end reaches the line (or the note leaves the list), then released; a tap is
// released on the next frame.
//
//   LaneAutoplay autoplay(engine, [&](std::vector<AutoplayTarget>& out) { ... }, place, offset_ms);
//
// The press is fed during the platform-event step (like a real touch), so it is BEGAN in the
// frame that follows, after the field has moved once more; the driver aims at that frame,
// predicting one more frame of fall from the last frame's scaled time. A positive offset makes it
// late by that many milliseconds of falling, a negative one early. Each target is pressed once;
// targets are told apart by id, and an id that disappears is forgotten (a new round may reuse
// ids). Targets due in the same frame are pressed in the order the source gives them, so their
// touches begin in that order. It hooks into the engine it was made with and must not outlive
// it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Engine;
}

struct AutoplayTarget {
  int64_t id = 0;      ///< unique among live targets
  int lane = 0;        ///< 0..LaneKeys::LANE_COUNT-1
  float distance = 0;  ///< world units of the note's origin above the tap line (negative: below)
  float speed = 0;     ///< world units per scaled second it falls now (0: the field stands)
  float hold = 0;      ///< world units of hold after the origin reaches the line; 0: a tap
};

class LaneAutoplay {
 public:
  using TargetSource = std::function<void(std::vector<AutoplayTarget>& out)>;
  // A lane's screen position, in pixels.
  using LanePlace = std::function<engine::Vec2(int lane)>;

  // Plays into `engine`'s Input (engine::Input::current() when the first frame runs).
  LaneAutoplay(engine::Engine& engine, TargetSource source, LanePlace place, float offset_ms = 0);
  ~LaneAutoplay();
  LaneAutoplay(const LaneAutoplay&) = delete;
  LaneAutoplay& operator=(const LaneAutoplay&) = delete;

  /* SETTINGS */
  void set_offset_ms(float offset_ms) { offset_seconds_ = offset_ms / 1000.0f; }
  float offset_ms() const { return offset_seconds_ * 1000.0f; }
  // Off: no new presses (holds in progress are still released).
  void set_enabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  /* RECORDS (tests) */
  int presses() const { return presses_; }
  int holds() const { return holds_; }

  // One step: releases holds that are due and presses the targets that are due. The engine's
  // platform-event step calls it; tests may call it by hand with the coming frame's scaled time.
  void step(float next_frame_seconds);

  // Touch ids the driver uses: FIRST_TOUCH_ID and up, wrapping after TOUCH_ID_COUNT.
  static constexpr int FIRST_TOUCH_ID = 3000;
  static constexpr int TOUCH_ID_COUNT = 1000;

 private:
  struct Press {
    int touch_id = 0;
    engine::Vec2 position;
    int lane = 0;
    int64_t target = 0;  ///< the id of the note it presses
    bool tap = true;     ///< released on the next step; otherwise when the note's end is due
  };

  std::shared_ptr<bool> alive_;  ///< the engine hook checks it: the driver may go before the engine
  TargetSource source_;
  LanePlace place_;
  float offset_seconds_ = 0;
  bool enabled_ = true;
  std::vector<AutoplayTarget> targets_;
  std::unordered_set<int64_t> pressed_;
  std::vector<Press> active_;
  int next_touch_ = 0;
  int presses_ = 0;
  int holds_ = 0;
};
