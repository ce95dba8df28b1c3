// The round's rules as plain numbers: judgement windows, the two hit bands, bonuses, box
// scores, accuracy and hold units. No engine: each case is a row of a table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart/LevelData.h"
#include "gameplay/RoundRules.h"

namespace {

using RoundRules::HitBand;
using RoundRules::HitBox;

// Largest distances still judged PERFECT, GOOD and COOL, in that order; anything beyond the last
// is BAD.
constexpr RoundRules::JudgeWindows WINDOWS{1.0f, 2.0f, 4.0f};
constexpr float BOX_SIZE = 1.6f;
constexpr float SIZE_X = 0.79f;
constexpr float EXTRA_X = 0.3f;
constexpr float DEFAULT_SPEED = 8.0f;

// Only the size of the distance counts, not its sign, and a distance equal to a limit still earns
// the better judgement: 2.0 is GOOD, 2.01 is COOL.
TEST(RoundRules, JudgementByDistanceHasInclusiveWindowsOnBothSides) {
  const struct {
    float distance;
    JudgeState state;
  } cases[] = {
      {0.0f, JudgeState::PERFECT}, {1.0f, JudgeState::PERFECT}, {-1.0f, JudgeState::PERFECT}, {1.5f, JudgeState::GOOD},
      {2.0f, JudgeState::GOOD},    {-2.0f, JudgeState::GOOD},   {2.01f, JudgeState::COOL},    {4.0f, JudgeState::COOL},
      {-4.0f, JudgeState::COOL},   {4.1f, JudgeState::BAD},     {-4.1f, JudgeState::BAD},     {100.0f, JudgeState::BAD},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundRules::Judge(c.distance, WINDOWS), c.state) << "at " << c.distance;
}

TEST(RoundRules, ABoxOneUnitOffThroughFloatSumsIsStillPerfect) {
  // Heights reach the judgement as sums: tap line -2.9 plus one unit, minus the tap line.
  const float tapY = -2.9f;
  // Added in two steps on purpose: each float addition rounds, so the difference taken below need
  // not be exactly 1.0, the edge of the PERFECT window.
  const float boxY = tapY + 0.3f + 0.7f;
  EXPECT_EQ(RoundRules::Judge(boxY - tapY, WINDOWS), JudgeState::PERFECT);
}

TEST(RoundRules, ThePerfectRunGrowsItsSuffixAndBonusAndAnyOtherJudgementEndsIt) {
  const struct {
    JudgeState state;
    int run;
    std::string suffix;
    int bonus;  ///< asked right after the hit
  } steps[] = {
      {JudgeState::PERFECT, 1, "", 3}, {JudgeState::PERFECT, 2, " x2", 4}, {JudgeState::PERFECT, 3, " x3", 5},
      {JudgeState::GOOD, 0, "", 2},    {JudgeState::PERFECT, 1, "", 3},    {JudgeState::COOL, 0, "", 1},
      {JudgeState::BAD, 0, "", 0},
  };
  int run = 0;
  // The rows form one sequence, since each run feeds the next, so reordering them changes the
  // expected values. The run is updated before the bonus is asked: a PERFECT is worth 2 plus its
  // run (3, 4, 5), while GOOD, COOL and BAD give a flat 2, 1 and 0.
  for (const auto& s : steps) {
    run = RoundRules::NextPerfectCombo(s.state, run);
    EXPECT_EQ(run, s.run);
    EXPECT_EQ(RoundRules::ComboSuffix(run), s.suffix) << "run " << run;
    EXPECT_EQ(RoundRules::TouchedBonus(s.state, run), s.bonus) << "run " << run;
  }
}

TEST(RoundRules, TheBandsComeFromTheBoxSizeAndTheFieldSpeed) {
  // The strict band takes the column's half width as it is and reaches half a box: 1.6 / 2 = 0.8.
  const HitBand strict = RoundRules::StrictBand(SIZE_X, BOX_SIZE);
  EXPECT_FLOAT_EQ(strict.halfWidth, 0.79f);
  EXPECT_FLOAT_EQ(strict.reach, 0.8f);
  const struct {
    float speed;
    float reach;
  } loose[] = {{8.0f, 1.0f}, {16.0f, 2.0f}, {4.0f, 0.5f}};
  // The loose band widens the column to 0.79 + 0.3 = 1.09 and scales its reach of 1.0 by speed
  // over default speed, so 16 / 8 gives 2.0. A faster field thus allows a proportionally longer
  // distance.
  for (const auto& c : loose) {
    const HitBand band = RoundRules::LooseBand(SIZE_X, EXTRA_X, 1.0f, c.speed, DEFAULT_SPEED);
    EXPECT_FLOAT_EQ(band.halfWidth, 1.09f);
    EXPECT_FLOAT_EQ(band.reach, c.reach) << "speed " << c.speed;
  }
}

TEST(RoundRules, TheHitTestTakesTheColumnAndTheHeightRangeOfItsBand) {
  const HitBand strict = RoundRules::StrictBand(SIZE_X, BOX_SIZE);
  const HitBand loose = RoundRules::LooseBand(SIZE_X, EXTRA_X, 1.0f, DEFAULT_SPEED, DEFAULT_SPEED);
  const HitBand fastLoose = RoundRules::LooseBand(SIZE_X, EXTRA_X, 1.0f, 16.0f, DEFAULT_SPEED);
  const HitBox shortBox{0.0f, 0.0f, 1.6f, false, false};
  const HitBox longBox{0.0f, 0.0f, 4.0f, false, false};
  // The box's origin is its lower end. A tap may lie below it by the band's reach, and above it by
  // the box's length or the reach, whichever is greater. So the strict band ends at 1.6 on the
  // short box, while the fast loose one, reaching 2.0, still takes a tap at 2.0. The near misses
  // stay 0.05 or more outside, clear of float rounding.
  const struct {
    const char* what;
    const HitBand& band;
    const HitBox& box;
    float x;
    float tapY;
    bool hit;
  } cases[] = {
      {"on the origin", strict, shortBox, 0.0f, 0.0f, true},
      {"column edge", strict, shortBox, 0.79f, 0.0f, true},
      {"column edge, left", strict, shortBox, -0.79f, 0.0f, true},
      {"past the column", strict, shortBox, 0.85f, 0.0f, false},
      {"past the column, loose", loose, shortBox, 0.85f, 0.0f, true},
      {"past the loose column", loose, shortBox, 1.1f, 0.0f, false},
      {"half a box below", strict, shortBox, 0.0f, -0.8f, true},
      {"more than half a box below", strict, shortBox, 0.0f, -0.85f, false},
      {"one unit below, loose", loose, shortBox, 0.0f, -1.0f, true},
      {"past one unit below, loose", loose, shortBox, 0.0f, -1.05f, false},
      {"two units below, loose on a double-speed field", fastLoose, shortBox, 0.0f, -2.0f, true},
      {"short box top", strict, shortBox, 0.0f, 1.6f, true},
      {"over the short box", strict, shortBox, 0.0f, 1.65f, false},
      {"long box top", strict, longBox, 0.0f, 4.0f, true},
      {"over the long box", strict, longBox, 0.0f, 4.05f, false},
      {"above a short box within the fast loose reach", fastLoose, shortBox, 0.0f, 2.0f, true},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundRules::HitTest(c.band, c.box, c.x, c.tapY, false, false), c.hit) << c.what;
}

TEST(RoundRules, OpponentBoxesNeverHitAndAHitBoxOnlyWhileALongBoxIsHeld) {
  const HitBand band = RoundRules::StrictBand(SIZE_X, BOX_SIZE);
  const struct {
    bool isOpponent;
    bool isTouched;
    bool isLong;
    bool hold;
    bool hit;
  } cases[] = {
      {true, false, false, false, false}, {true, false, true, true, false},  {false, false, false, false, true},
      {false, true, false, false, false}, {false, true, false, true, false}, {false, true, true, false, false},
      {false, true, true, true, true},    {false, false, true, true, true},
  };
  // The tap sits on the box's origin, well inside the band, so the four flags alone decide. A box
  // already touched needs both the long and the hold flag; an opponent's box fails even with both.
  for (const auto& c : cases) {
    const HitBox box{0.0f, 0.0f, 4.0f, c.isOpponent, c.isTouched};
    EXPECT_EQ(RoundRules::HitTest(band, box, 0.0f, 0.0f, c.isLong, c.hold), c.hit)
        << "opponent " << c.isOpponent << " touched " << c.isTouched << " long " << c.isLong << " hold " << c.hold;
  }
}

TEST(RoundRules, ABoxScoresItsHoldOrOneThenItsBonusAndTheDifficulty) {
  // The score is the hold part plus bonus plus difficulty. A short box has a hold part of 1, so 1
  // + 5 + 2 = 8. A long one counts box lengths held: 4.0 / 1.6 = 2.5 counts as 3, giving 3 + 3 + 0
  // = 6. No hold or a negative one counts as 0, and a huge one is capped instead of overflowing
  // the int.
  const struct {
    const char* what;
    bool isLong;
    float held;
    int bonus;
    int difficulty;
    int score;
  } cases[] = {
      {"short PERFECT with a run of 3 on hard", false, 0.0f, 5, 2, 8},
      {"short BAD on easy", false, 0.0f, 0, 0, 1},
      {"long of 4.0 held to its top, PERFECT run 1, easy", true, 4.0f, 3, 0, 6},
      {"long released before any hold frame, normal", true, 0.0f, 3, 1, 4},
      {"long held exactly one box", true, 1.6f, 2, 1, 4},
      {"long with a negative hold report", true, -3.0f, 1, 0, 1},
      {"long with a runaway hold report", true, 1e30f, 0, 0, 1000000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoundRules::BoxScore(c.isLong, c.held, BOX_SIZE, c.bonus, c.difficulty), c.score) << c.what;
}

TEST(RoundRules, AccuracyIsCutNotRoundedToTwoDecimals) {
  // Accuracy is (passed - missed) / passed as a percentage, so it turns negative once misses
  // outnumber passes. With nothing passed it is 100, which avoids dividing by zero. The cut is
  // toward zero: 2 / 3 gives 66.66, not 66.67, and -1 / 3 gives -33.33.
  const struct {
    int passed;
    int missed;
    float accuracy;
  } cases[] = {{0, 0, 100.0f}, {0, 3, 100.0f},  {400, 7, 98.25f}, {3, 1, 66.66f},
               {3, 0, 100.0f}, {1, 2, -100.0f}, {3, 4, -33.33f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(RoundRules::Accuracy(c.passed, c.missed), c.accuracy)
        << c.passed << " passed, " << c.missed << " missed";
}

TEST(RoundRules, HoldUnitsAreHalfBoxesRoundedUpFromOneToTheMaximum) {
  // One unit spans two box sizes, here 3.2, and a started unit counts whole: 3.2 is 1 unit, 3.3 is
  // 2. The maximum caps the count, but the floor of 1 wins even over a maximum of 0 and also
  // catches NaN. The health gain is the units beyond the first.
  const struct {
    float length;
    int maxHold;
    int units;
    int gain;
  } cases[] = {
      {2.8f, 3, 1, 0},  {4.0f, 3, 2, 1},  {8.0f, 3, 3, 2},
      {16.0f, 3, 3, 2}, {0.0f, 3, 1, 0},  {3.2f, 3, 1, 0},
      {3.3f, 3, 2, 1},  {16.0f, 0, 1, 0}, {std::numeric_limits<float>::quiet_NaN(), 3, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundRules::HoldUnits(c.length, BOX_SIZE, c.maxHold), c.units) << c.length;
    EXPECT_EQ(RoundRules::HoldHealthGain(c.length, BOX_SIZE, c.maxHold), c.gain) << c.length;
  }
}

TEST(RoundRules, SpeedBonusesCountWholeStepsAboveTheDefault) {
  EXPECT_EQ(RoundRules::ScoreBonusBySpeed(9.6f, DEFAULT_SPEED), 1);
  EXPECT_EQ(RoundRules::ScoreBonusBySpeed(10.0f, DEFAULT_SPEED), 2);
  // Below the default speed this bonus stops at 0, whereas the game speed bonus further down does
  // go negative.
  EXPECT_EQ(RoundRules::ScoreBonusBySpeed(7.0f, DEFAULT_SPEED), 0);
  EXPECT_EQ(RoundRules::ScoreBonusByGameSpeed(1.5f), 5);
  EXPECT_EQ(RoundRules::ScoreBonusByGameSpeed(1.0f), 0);
  EXPECT_EQ(RoundRules::ScoreBonusByGameSpeed(0.55f), -4);  // cut toward zero
}

}  // namespace

namespace {

TEST(RoundRules, TheRunningScoreNeverOverflows) {
  EXPECT_EQ(RoundRules::AddPoints(10, 5), 15);
  // What used to wrap to a negative score: many holds each worth the capped points.
  int total = 0;
  // Each hold adds about a million, so the int limit of 2147483647 is reached after roughly 2,150
  // rounds. The remaining rounds check that the total stays at that limit when more is added.
  for (int i = 0; i < 5000; ++i) total = RoundRules::AddPoints(total, RoundRules::BoxScore(true, 1e30f, 1.6f, 2, 2));
  EXPECT_EQ(total, std::numeric_limits<int>::max());
}

}  // namespace
