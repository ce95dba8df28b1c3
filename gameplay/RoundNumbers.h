#pragma once
// RoundNumbers: the round's counts in one record: its score, its misses, the player's hits by
// judgement, the run of PERFECT hits and the boxes that have left the field. The round controller
// keeps one (GameController::numbers) and starts it afresh with each replay; the information line,
// the results and the autoplay report read it.
#include <array>

#include "gameplay/RoundRules.h"

struct RoundNumbers {
  int score = 0;
  int missCount = 0;
  std::array<int, 4> judgeCounts{};  ///< player hits of the round by JudgeState
  int perfectCombo = 0;              ///< PERFECT hits in a row; a miss or another judgement ends the run
  int passedBoxCount = 0;            ///< boxes that left the field since the last replay (both sides)

  // Per cent of passed boxes that were not missed (RoundRules::Accuracy).
  float Accuracy() const { return RoundRules::Accuracy(passedBoxCount, missCount); }
};
