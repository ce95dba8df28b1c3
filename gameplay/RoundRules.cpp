/*
 * Turns distances, lengths and counts into judgements, points, percentages and health units. A
 * touch passes through a band and HitTest, its distance through Judge, and the judgement through
 * TouchedBonus into BoxScore, whose points AddPoints can add to a total. The callers carry the
 * combo and totals between calls. Box sizes and the default speed are divisors and must not be
 * zero.
 */
#include "gameplay/RoundRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace RoundRules {

/* JUDGEMENT */

JudgeState Judge(float distance, const JudgeWindows& windows) {
  // Heights are sums of floats: a box exactly one unit off must not read 1.0000001 and lose its
  // window.
  constexpr float EPSILON = 1e-4f;
  // With the default windows, -2.00005 gives d = 2.00005, within 2.0001, so GOOD.
  const float d = std::fabs(distance);
  if (d <= windows.perfect + EPSILON) return JudgeState::PERFECT;
  if (d <= windows.good + EPSILON) return JudgeState::GOOD;
  if (d <= windows.cool + EPSILON) return JudgeState::COOL;
  return JudgeState::BAD;
}

int NextPerfectCombo(JudgeState state, int perfectCombo) { return state == JudgeState::PERFECT ? perfectCombo + 1 : 0; }

std::string ComboSuffix(int perfectCombo) {
  return perfectCombo >= 2 ? " x" + std::to_string(perfectCombo) : std::string();
}

/* HIT TEST */

HitBand StrictBand(float columnHalfWidth, float boxSize) { return {columnHalfWidth, boxSize * 0.5f}; }

HitBand LooseBand(float columnHalfWidth, float extraHalfWidth, float touchLineOffset, float boxSpeed,
                  float defaultBoxSpeed) {
  // An offset of 1.5 at speed 12 against a default of 8 reaches 2.25.
  return {columnHalfWidth + extraHalfWidth, touchLineOffset * boxSpeed / defaultBoxSpeed};
}

bool HitTest(const HitBand& band, const HitBox& box, float x, float tapY, bool isLong, bool hold) {
  if (std::fabs(x - box.x) > band.halfWidth) return false;
  // The upper side covers a long box's whole body: y 3, reach 0.5 and sizeY 4 accept tap lines
  // from 2.5 to 7.
  if (tapY < box.y - band.reach || tapY > box.y + std::max(band.reach, box.sizeY)) return false;
  if (box.isOpponent) return false;
  return (isLong && hold) || !box.isTouched;
}

/* SCORE */

int TouchedBonus(JudgeState state, int perfectCombo) {
  switch (state) {
    case JudgeState::PERFECT:
      return perfectCombo + 2;
    case JudgeState::GOOD:
      return 2;
    case JudgeState::COOL:
      return 1;
    case JudgeState::BAD:
      return 0;
  }
  return 0;
}

int BoxScore(bool isLong, float heldLength, float boxSize, int bonus, int difficulty) {
  int points = bonus;
  if (isLong) {
    // A hold of 2.5 with boxSize 1 counts 3 units; with bonus 2 and difficulty 1 the box scores 6.
    // A negative length counts as 0.
    const float units = std::ceil(std::max(0.0f, heldLength) / boxSize);
    // A hold reported past all reason (a broken frame) must not overflow the score.
    points += units < 1e6f ? static_cast<int>(units) : 1000000;
  } else {
    points += 1;
  }
  return points + difficulty;
}

int AddPoints(int total, int points) {
  // Widened before adding, since an int sum could overflow before the clamp saw it.
  const std::int64_t sum = static_cast<std::int64_t>(total) + points;
  return static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float Accuracy(int passedBoxCount, int missCount) {
  if (passedBoxCount == 0) return 100;
  // Scaled by 10000 so that the int cast cuts at two decimals: 3 passed and 1 missed give 6666,
  // then 66.66.
  const float share = static_cast<float>(passedBoxCount - missCount) / static_cast<float>(passedBoxCount) * 10000.0f;
  return static_cast<float>(static_cast<int>(share)) / 100.0f;
}

/* HOLDS */

int HoldUnits(float length, float boxSize, int maxHoldLength) {
  // Length 5 with boxSize 1 gives 2.5, rounded up to 3 units. The bounds are tested before the
  // cast, so a huge value never reaches it.
  const float units = std::ceil(length / boxSize * 0.5f);
  const int most = std::max(1, maxHoldLength);
  if (!(units >= 1)) return 1;  // also NaN
  if (units >= static_cast<float>(most)) return most;
  return static_cast<int>(units);
}

int HoldHealthGain(float heldLength, float boxSize, int maxHoldLength) {
  // A hold worth 3 units gains 2; one worth a single unit gains nothing.
  return std::max(0, HoldUnits(heldLength, boxSize, maxHoldLength) - 1);
}

/* SPEED BONUSES */

int ScoreBonusBySpeed(float boxSpeed, float defaultBoxSpeed) {
  // Whole units above the default count: 10.75 against 8 gives 2, and a slower field gives 0.
  return static_cast<int>(std::floor(std::max(0.0f, boxSpeed - defaultBoxSpeed)));
}

// Cut toward zero: 1.25 gives 2, while a speed of 0.5 gives -5.
int ScoreBonusByGameSpeed(float gameSpeed) { return static_cast<int>((gameSpeed - 1) * 10); }

}  // namespace RoundRules
