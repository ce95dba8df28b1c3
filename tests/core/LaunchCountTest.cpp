#include <gtest/gtest.h>

#include "core/GamePrefs.h"
#include "core/LaunchCount.h"

namespace {

struct LaunchCountTest : ::testing::Test {
  void SetUp() override {
    GamePrefs().open_memory();
    LaunchCount::ForgetThisLaunch();
  }
  void TearDown() override {
    GamePrefs().open_memory();
    LaunchCount::ForgetThisLaunch();
  }
  static int stored() { return GamePrefs().get_int(LaunchCount::KEY, -1); }
};

TEST_F(LaunchCountTest, AFreshInstallCountsOneLaunchHoweverOftenItIsCounted) {
  // The hub and the home screen both count at their start, and every story return to the home
  // screen starts it again: one launch all the same.
  EXPECT_EQ(LaunchCount::CountThisLaunch(), 1);
  EXPECT_EQ(LaunchCount::CountThisLaunch(), 1);
  EXPECT_EQ(LaunchCount::CountThisLaunch(), 1);
  EXPECT_EQ(stored(), 1);
  EXPECT_TRUE(LaunchCount::IsFirstLaunch());
}

TEST_F(LaunchCountTest, FirstLaunchIsDecidedByTheCountTheLaunchStartedWith) {
  struct Case {
    int before;  ///< stored count when the process starts; -1: absent
    bool first;
  };
  for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{7, false}}) {
    GamePrefs().open_memory();
    LaunchCount::ForgetThisLaunch();
    if (c.before >= 0) GamePrefs().set_int(LaunchCount::KEY, c.before);
    EXPECT_EQ(LaunchCount::IsFirstLaunch(), c.first) << c.before;
    const int made = (c.before < 0 ? 0 : c.before) + 1;
    EXPECT_EQ(stored(), made) << c.before;
    // Whatever writes the counter later in the run, the launch keeps its answer.
    GamePrefs().set_int(LaunchCount::KEY, 0);
    EXPECT_EQ(LaunchCount::IsFirstLaunch(), c.first) << c.before;
    EXPECT_EQ(LaunchCount::CountThisLaunch(), made) << c.before;
  }
}

TEST_F(LaunchCountTest, ASecondLaunchOnTheSameStoreCountsAgain) {
  LaunchCount::CountThisLaunch();
  LaunchCount::ForgetThisLaunch();
  EXPECT_EQ(LaunchCount::CountThisLaunch(), 2);
  EXPECT_FALSE(LaunchCount::IsFirstLaunch());
  EXPECT_EQ(stored(), 2);
}

}  // namespace
