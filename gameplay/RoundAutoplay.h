#pragma once
// RoundAutoplay: the lane autoplay driver (gameplay/LaneAutoplay.h) playing the live round,
// and the report of a round played that way (what `tapfall --autoplay` prints).
//
// The driver is fed the live round's player boxes (GameController::CollectAutoplayTargets) and
// presses their lanes itself; the round cannot tell it from a player. The watcher follows the
// first round it sees: once that round's song has ended, the round is lost, or it cannot be
// played, the report is taken (before any reload) and finished() turns true. Main thread only.
#include <array>
#include <memory>
#include <string>

#include "gameplay/LaneAutoplay.h"

namespace engine {
class Engine;
}
class GameController;

struct RoundReport {
  std::string songId;
  int difficulty = 1;               ///< 0 easy, 1 normal, 2 hard
  std::array<int, 4> judgements{};  ///< player hits by JudgeState: PERFECT, GOOD, COOL, BAD
  int misses = 0;
  int score = 0;
  float accuracy = 100;    ///< per cent, two decimals at most
  int stars = 0;           ///< 0..3 for the share of the song played
  int passedBoxes = 0;     ///< boxes of both sides that left the field
  bool songEnded = false;  ///< the song was played to its end
  bool lost = false;       ///< the health bar emptied
  bool failed = false;     ///< the round could not be set up or its song not loaded
};

// The report of `round` as it stands now.
RoundReport MakeRoundReport(const GameController& round);
// "song tutorial (normal): PERFECT 32 GOOD 0 COOL 0 BAD 0 | misses 0 | score 123 | accuracy 100% | stars 3"
std::string FormatRoundReport(const RoundReport& report);

class RoundAutoplay {
 public:
  // Hooks the driver and the watcher into `engine`; must not outlive it. offsetMs > 0: late.
  RoundAutoplay(engine::Engine& engine, float offsetMs = 0);
  ~RoundAutoplay();
  RoundAutoplay(const RoundAutoplay&) = delete;
  RoundAutoplay& operator=(const RoundAutoplay&) = delete;

  LaneAutoplay& driver() { return *driver_; }
  // The first round seen has ended, been lost or failed; report() holds its result.
  bool finished() const { return state_->finished; }
  const RoundReport& report() const { return state_->report; }

 private:
  struct State {
    bool alive = true;
    bool finished = false;
    RoundReport report;
  };
  std::shared_ptr<State> state_;  ///< shared with the engine hook, which cannot be removed
  std::unique_ptr<LaneAutoplay> driver_;
};
