#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/LaunchCount.h"
#include "core/TempPrefs.h"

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

TEST_F(LaunchCountTest, CopiesOfTheGameOnOneFolderCountEveryLaunchAndKeepEveryCoin) {
  TempFolder folder;
  const std::string path = folder.path() + "/prefs.db";
  {
    engine::Prefs store;
    ASSERT_TRUE(store.open(path));
    store.set_int(GameStatic::KEY_NUM_DIAMOND, 100);
    ASSERT_TRUE(store.save());
  }
  // Every copy has read the store before any of them counts: the case where a count made from
  // what a copy read at start loses the others'.
  constexpr int COPIES = 12;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < COPIES; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(go[1]);
      if (!openGamePrefs(path)) _exit(2);
      LaunchCount::ForgetThisLaunch();
      char byte = 0;
      if (::read(go[0], &byte, 1) != 1) _exit(3);
      const int made = LaunchCount::CountThisLaunch();
      if (made < 1 || made > COPIES) _exit(4);
      GameStatic::addDiamond(-3);
      GameStatic::addPlayerCoin(5);
      GameStatic::countTotalNumberSongUnlock();
      GameStatic::addNumberAdsOfSong("neon_tide");
      _exit(0);
    }
    children.push_back(child);
  }
  ::close(go[0]);
  const std::vector<char> bytes(COPIES, 'x');
  ASSERT_EQ(::write(go[1], bytes.data(), bytes.size()), COPIES);
  ::close(go[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  engine::Prefs store;
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(store.get_int(LaunchCount::KEY), COPIES);
  EXPECT_EQ(store.get_int(GameStatic::KEY_NUM_DIAMOND), 100 - 3 * COPIES);
  EXPECT_EQ(store.get_int(std::string(GameStatic::PREFIX_ADS_SONG) + "neon_tide"), COPIES);
  EXPECT_EQ(store.get_int(GameStatic::KEY_PLAYER_COIN), 5 * COPIES);
  EXPECT_EQ(store.get_int(GameStatic::KEY_TOTAL_SONG_UNLOCK), COPIES);
}

TEST_F(LaunchCountTest, ACountMadeWhileTheOtherCopyCountedShowsBoth) {
  PrefsOnDisk disk;
  LaunchCount::CountThisLaunch();  // this copy: 1
  {
    auto other = disk.committed();  // the second copy starts and counts its launch
    EXPECT_EQ(other->add_int(LaunchCount::KEY, 1), 2);
    EXPECT_EQ(other->add_int(GameStatic::KEY_NUM_DIAMOND, 40), 40);
  }
  // This copy's next change starts from what the store holds, not from what it read.
  EXPECT_EQ(GameStatic::addDiamond(2), 42);
  EXPECT_EQ(GameStatic::getNumDiamond(), 42);
  EXPECT_EQ(disk.committed()->get_int(LaunchCount::KEY), 2);
}

}  // namespace
