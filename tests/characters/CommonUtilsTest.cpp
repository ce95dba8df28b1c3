/*
 * Checks small helpers: list lookup without regard to case, exact lookup of animator parameters,
 * and the text forms of durations and large numbers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "characters/CommonUtils.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/scene/node.h"

namespace {

TEST(CommonUtilsTest, ContainsIgnoreCaseComparesLowerCasedEntries) {
  const std::vector<std::string> list = {"Tutorial", "SwingTime"};
  EXPECT_TRUE(CommonUtils::ContainsIgnoreCase(list, "swingtime"));
  EXPECT_TRUE(CommonUtils::ContainsIgnoreCase(list, "SWINGTIME"));
  EXPECT_TRUE(CommonUtils::ContainsIgnoreCase(list, "tutorial"));
  // Whole entries are compared, so the start of "SwingTime" is not a match.
  EXPECT_FALSE(CommonUtils::ContainsIgnoreCase(list, "swing"));
  EXPECT_FALSE(CommonUtils::ContainsIgnoreCase({}, ""));
}

TEST(CommonUtilsTest, HasParameterIsExactAndReadsEveryKind) {
  engine::Engine engine;
  auto c = std::make_shared<engine::AnimatorController>();
  c->add_trigger("Idle");
  c->add_float("IdleSpeed");
  auto* a = engine::create_node("a")->add_component<engine::Animator>();
  a->set_controller(c);
  EXPECT_TRUE(CommonUtils::HasParameter("Idle", a));
  EXPECT_TRUE(CommonUtils::HasParameter("IdleSpeed", a));
  EXPECT_FALSE(CommonUtils::HasParameter("idle", a));
  // A null animator is allowed and simply has no parameters.
  EXPECT_FALSE(CommonUtils::HasParameter("Idle", nullptr));
}

TEST(CommonUtilsTest, FormatDurationTable) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Days, hours and minutes are left out when zero, while seconds are written even then. 86400 +
  // 3661 splits into one day, 3600, 60 and 1, giving "1d 1h 1m 1sec". A negative value is not
  // split.
  const Case cases[] = {{0, "0sec"},
                        {59, "59sec"},
                        {61, "1m 1sec"},
                        {3600, "1h 0sec"},
                        {3661, "1h 1m 1sec"},
                        {86400, "1d 0sec"},
                        {86400 + 3661, "1d 1h 1m 1sec"},
                        {2 * 86400 + 59, "2d 59sec"},
                        {-5, "-5sec"}};
  for (const Case& k : cases) {
    EXPECT_EQ(CommonUtils::FormatDuration(k.seconds), k.text) << k.seconds;
    // The two spellings differ in their first letter and have to give the same text.
    EXPECT_EQ(CommonUtils::formatDuration(k.seconds), k.text) << k.seconds;
  }
}

TEST(CommonUtilsTest, FormatNumberRoundsAndGroupsByThree) {
  // Tests run in the C locale, whose separator is the fallback ",".
  EXPECT_EQ(CommonUtils::FormatNumber(1234567), "1,234,567");
  EXPECT_EQ(CommonUtils::FormatNumber(0), "0");
  // Rounding comes before grouping: 999.6 becomes 1000 and so gains a separator.
  EXPECT_EQ(CommonUtils::FormatNumber(999.6), "1,000");
  EXPECT_EQ(CommonUtils::FormatNumber(-1234.4), "-1,234");
}

}  // namespace
