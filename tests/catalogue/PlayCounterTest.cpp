/*
 * Checks the game and song play counters, first with in-memory prefs and then by reopening the
 * prefs file after the process that raised them was killed.
 */
#include <gtest/gtest.h>

#include "catalogue/PlayCounter.h"
#include "core/GamePrefs.h"
#include "core/TempPrefs.h"

namespace {

TEST(PlayCounterTest, CountsStartAtZeroAndRiseByOne) {
  GamePrefs().open_memory();
  EXPECT_EQ(PlayCounter::getNumberTimePlayGame(), 0);
  EXPECT_EQ(PlayCounter::getNumberTimePlaySong(), 0);
  PlayCounter::increaseNumberTimePlayGame();
  // Raises the same counter as the call above, which is why the game count ends at 2.
  PlayCounter::IncreaseLaunchCount();
  PlayCounter::IncreaseSongPlayCount();
  EXPECT_EQ(PlayCounter::getNumberTimePlayGame(), 2);
  EXPECT_EQ(PlayCounter::getNumberTimePlaySong(), 1);
  PlayCounter::setNumberTimePlaySong(7);
  PlayCounter::increaseNumberTimePlaySong();
  EXPECT_EQ(PlayCounter::getNumberTimePlaySong(), 8);
}

TEST(PlayCounterTest, AnIncreaseSurvivesAnImmediateKill) {
  TempFolder folder;
  const std::string path = folder.path() + "/prefs.db";
  runThenKill([&] {
    openGamePrefs(path);
    PlayCounter::increaseNumberTimePlayGame();
    PlayCounter::increaseNumberTimePlaySong();
  });
  // A separate Prefs object reads the file, so only what reached the disk is seen.
  engine::Prefs next;
  ASSERT_TRUE(next.open(path));
  EXPECT_EQ(next.get_int("number_time_play_game"), 1);
  EXPECT_EQ(next.get_int("number_time_play_song"), 1);
}

}  // namespace
