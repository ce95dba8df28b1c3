#pragma once
// RoundRules: the arithmetic of a round, apart from the scene that shows it.
//
// Judgement by distance from the tap line, the hit test of a touch against a box, the bonus of a
// judgement, a box's score, the accuracy and the health units of a hold. Everything here is a
// plain function of numbers: the round controller and the boxes read the field and the tuning
// table and hand the values in, so the rules can be checked without an engine, a scene or the
// stored constants. Nothing here keeps state.
#include <string>

#include "gameplay/JudgeState.h"

namespace RoundRules {

/* JUDGEMENT */

// The three judgement windows, in field units either side of the tap line; each bound inclusive.
struct JudgeWindows {
  float perfect = 1.0f;
  float good = 2.0f;
  float cool = 4.0f;
};

// PERFECT within windows.perfect of the line, else GOOD, COOL, BAD. `distance` may be signed
// (above or below the line count alike).
JudgeState Judge(float distance, const JudgeWindows& windows);
// The run of PERFECT judgements after `state`: one longer after a PERFECT, 0 after anything else.
int NextPerfectCombo(JudgeState state, int perfectCombo);
// " x" followed by the run from a run of 2 on; empty text before that.
std::string ComboSuffix(int perfectCombo);

/* HIT TEST */

// Where a touch counts for a box: within halfWidth of the box's x, and with the tap line from
// `reach` below the box's origin up to the greater of `reach` and the box's height above it.
struct HitBand {
  float halfWidth = 0;
  float reach = 0;
};

// The first test of a touch: the box's own column, half a box below and above its origin.
HitBand StrictBand(float columnHalfWidth, float boxSize);
// The second test, when the first found nothing: a wider column, and a reach that grows with the
// field's speed (touchLineOffset at the default speed), so a fast field is not harder to hit.
HitBand LooseBand(float columnHalfWidth, float extraHalfWidth, float touchLineOffset, float boxSpeed,
                  float defaultBoxSpeed);

// What the hit test needs of a box.
struct HitBox {
  float x = 0;      ///< the box's x (local to the field, which stands at world x = 0)
  float y = 0;      ///< world height of its origin
  float sizeY = 0;  ///< its height above the origin
  bool isOpponent = false;
  bool isTouched = false;
};

// True when a touch at x, with the tap line at tapY, counts for the box in the band: never an
// opponent's box; a box already hit only when a long box is being held (isLong and hold).
bool HitTest(const HitBand& band, const HitBox& box, float x, float tapY, bool isLong, bool hold);

/* SCORE */

// Bonus points of a judgement: PERFECT the run plus 2, GOOD 2, COOL 1, BAD 0.
int TouchedBonus(JudgeState state, int perfectCombo);
// The points of one box of the player: a long box one per boxSize held (rounded up), a short box
// 1; then the judgement's bonus and the difficulty (0 easy, 1 normal, 2 hard).
int BoxScore(bool isLong, float heldLength, float boxSize, int bonus, int difficulty);
// total + points without overflow: the sum is taken in 64 bits and held within what an int can
// show. With a chart's notes capped, a real round never comes near the bound.
int AddPoints(int total, int points);
// Per cent of passed boxes that were not missed, cut (not rounded) to two decimals; 100 before
// any box has passed. Below 0 while misses are counted ahead of their boxes' passing.
float Accuracy(int passedBoxCount, int missCount);

/* HOLDS */

// Health units of a long box of `length`: ceil(length / boxSize * 0.5) in single precision,
// from 1 up to maxHoldLength (1 when maxHoldLength is below 1). A miss costs them all; a hold
// wins all but one of its held length's units (HoldHealthGain).
int HoldUnits(float length, float boxSize, int maxHoldLength);
int HoldHealthGain(float heldLength, float boxSize, int maxHoldLength);

/* SPEED BONUSES (no caller in the round) */

int ScoreBonusBySpeed(float boxSpeed, float defaultBoxSpeed);
int ScoreBonusByGameSpeed(float gameSpeed);

}  // namespace RoundRules
