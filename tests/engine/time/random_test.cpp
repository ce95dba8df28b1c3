/*
 * Checks the random source that game code draws from: equal seeds repeat exactly, integer ranges
 * include both ends, float ranges leave out the high end, and empty ranges answer their low end.
 * The last tests cover where engine::random() gets its source: from the current engine when there
 * is one, and from a fallback otherwise. Because replays rest on seeds, several checks compare
 * whole sequences exactly.
 */
#include "engine/time/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/engine.h"

using engine::Random;

namespace {

// A mixed run of draws, as a round would make them.
std::vector<double> draws(Random& r, int count = 64) {
  // A double holds each int and float exactly, so two runs can be compared with ==. The default
  // count gives 128 values, integers and floats in turn.
  std::vector<double> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(r.int_in_range(0, 99));
    out.push_back(r.float_in_range(-1.0f, 1.0f));
  }
  return out;
}

TEST(RandomTest, OneSeedGivesOneSequenceAndReseedingStartsItAgain) {
  Random a(7), b(7);
  const std::vector<double> first = draws(a);
  EXPECT_EQ(first, draws(b));
  // The source has already been drawn from, so setting the seed must reset its whole state and not
  // just the stored number.
  a.set_seed(7);
  EXPECT_EQ(a.seed(), 7u);
  EXPECT_EQ(draws(a), first);
}

TEST(RandomTest, OtherSeedsGiveOtherSequences) {
  Random a(7), b(8), zero(0);
  const std::vector<double> seven = draws(a);
  EXPECT_NE(seven, draws(b));
  const std::vector<double> fromZero = draws(zero);
  EXPECT_NE(seven, fromZero);
  // A generator stuck at zero would repeat a couple of values; 128 working draws give far more
  // than 20 different ones.
  EXPECT_GT(std::set<double>(fromZero.begin(), fromZero.end()).size(), 20u) << "seed 0 must not stick";
}

TEST(RandomTest, TheSequenceForASeedIsFixed) {
  // Replays depend on it: a seed noted down today must play the same run after any rebuild.
  Random r(7);
  std::vector<int> picks;
  for (int i = 0; i < 3; ++i) picks.push_back(r.int_in_range(0, 999));
  // Changing the generator, or the way its output is mapped onto a range, changes these numbers
  // and breaks stored seeds.
  EXPECT_EQ(picks, (std::vector<int>{994, 674, 638}));
}

// Both ends are included, so {7, 7} is a valid range holding one value.
struct IntRange {
  int lo, hi;
};

class RandomIntTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntTest, StaysInsideBothEndsAndReachesThem) {
  const auto [lo, hi] = GetParam();
  Random r(3);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 4000; ++i) {
    const int v = r.int_in_range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    sawLo |= v == lo;
    sawHi |= v == hi;
  }
  // The subtraction is done in long long because INT_MAX - INT_MIN overflows int. Reaching both
  // ends is asked of narrow ranges only: with {0, 17} each of the 18 values is expected about 222
  // times in 4000 draws, while the full int range would hardly hit an end.
  if (static_cast<long long>(hi) - lo < 50) {
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntTest,
                         ::testing::Values(IntRange{0, 2}, IntRange{1, 3}, IntRange{-5, 5}, IntRange{7, 7},
                                           IntRange{0, 17}, IntRange{INT_MIN, INT_MAX}, IntRange{INT_MAX - 1, INT_MAX},
                                           IntRange{INT_MIN, INT_MIN + 1}));

TEST(RandomTest, AnEmptyIntRangeAnswersItsLowEnd) {
  Random r;
  EXPECT_EQ(r.int_in_range(5, 4), 5);
  EXPECT_EQ(r.int_in_range(0, -1), 0);
}

TEST(RandomTest, FloatsStayBelowTheHighEndAndSpreadOverTheRange) {
  Random r(11);
  int low = 0, high = 0;
  for (int i = 0; i < 4000; ++i) {
    const float v = r.float_in_range(2.0f, 3.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LT(v, 3.0f);
    (v < 2.5f ? low : high)++;
  }
  // An even spread puts about 2000 draws in each half; 1600 leaves room for chance.
  EXPECT_GT(low, 1600);
  EXPECT_GT(high, 1600);
  // So wide a range that lo + (hi - lo) * u rounds up to hi: hi still stays out.
  const float big = std::numeric_limits<float>::max();
  for (int i = 0; i < 1000; ++i) ASSERT_LT(r.float_in_range(-big, big), big);
}

TEST(RandomTest, AnEmptyOrBrokenFloatRangeAnswersItsLowEnd) {
  Random r;
  EXPECT_EQ(r.float_in_range(1.0f, 1.0f), 1.0f);
  EXPECT_EQ(r.float_in_range(2.0f, 1.0f), 2.0f);
  EXPECT_EQ(r.float_in_range(0.0f, std::numeric_limits<float>::infinity()), 0.0f);
  // NaN is not equal to itself, so the low end coming back has to be checked with isnan.
  EXPECT_TRUE(std::isnan(r.float_in_range(std::nanf(""), 1.0f)));
}

TEST(RandomTest, EachEngineHasItsOwnSourceStartingFromTheDefaultSeed) {
  std::vector<double> first;
  {
    // The block destroys the first engine, so the one below is a new engine and not a second one
    // beside it.
    engine::Engine eng;
    EXPECT_EQ(&engine::random(), &eng.random());
    EXPECT_EQ(eng.random().seed(), Random::DEFAULT_SEED);
    first = draws(engine::random());
  }
  engine::Engine eng;
  EXPECT_EQ(draws(engine::random()), first) << "a new engine must not carry on the last one's sequence";
}

TEST(RandomTest, WithoutAnEngineDrawsStillWork) {
  // A precondition: an engine left alive by another test would hide the fallback that is tested
  // here.
  ASSERT_EQ(engine::Engine::current(), nullptr);
  const int v = engine::random().int_in_range(1, 3);
  EXPECT_GE(v, 1);
  EXPECT_LE(v, 3);
}

TEST(RandomTest, EntropySeedsDiffer) {
  // Two 64-bit draws from the system's entropy source agreeing would mean it is not one.
  EXPECT_NE(Random::entropy_seed(), Random::entropy_seed());
}

}  // namespace
