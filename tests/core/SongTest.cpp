/*
 * Exercises Song on its own and against the game's stored preferences. Names, speeds and search
 * keys are read straight from the record, while the second character's unlock goes through
 * GamePrefs under a key ending in the song's id. The fixture therefore gives each test a fresh
 * in-memory store, and the one test about saving swaps in a store on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/BuiltInSongs.h"
#include "core/GamePrefs.h"
#include "core/Song.h"
#include "core/TempPrefs.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class SongTest : public ::testing::Test {
 protected:
  // Reopening in memory before and after each test keeps an unlock written by one test from
  // deciding the result of the next.
  void SetUp() override { GamePrefs().open_memory(); }
  void TearDown() override { GamePrefs().open_memory(); }
};

TEST_F(SongTest, NewRecordsStartFromTheDefaults) {
  const Song plain;
  EXPECT_EQ(plain.week, 1);
  EXPECT_TRUE(plain.hasVocal);
  EXPECT_FLOAT_EQ(plain.speedMultipleEasy, 1.0f);
  EXPECT_FLOAT_EQ(plain.speedMultiple, 1.0f);
  EXPECT_FLOAT_EQ(plain.speedMultipleHard, 1.0f);
  EXPECT_FALSE(plain.unlock || plain.IsOnline || plain.hasSongData);

  // The four flags are, in order, unlock, IsOnline, hasSongData and hasVocal. Passing false for
  // the last one proves it is not left at its default of true.
  const Song full("id1", "file1", "Đêm Ưu Tư", "Ca Sĩ", true, true, true, false);
  EXPECT_EQ(full.week, 1);
  EXPECT_FLOAT_EQ(full.speedMultiple, 1.0f);
  EXPECT_TRUE(full.unlock && full.IsOnline && full.hasSongData);
  EXPECT_FALSE(full.hasVocal);
  EXPECT_EQ(full.songNameUnicode, "Dem Uu Tu");
  EXPECT_EQ(full.singerUnicode, "Ca Si");
}

TEST_F(SongTest, FileNamesFollowTheFileKeyAndTheVocalFlag) {
  struct Case {
    std::string fileId;
    bool hasVocal;
    std::string base, vocal, instrumental;
  };
  // An empty file key falls back to the song id. Without a separate vocal track both audio names
  // are the bare file name, so no suffix may be added.
  const std::vector<Case> cases = {
      {"", true, "neon_tide", "neon_tide_Vocals", "neon_tide_Backing"},
      {"", false, "neon_tide", "neon_tide", "neon_tide"},
      {"nt2", true, "nt2", "nt2_Vocals", "nt2_Backing"},
  };
  for (const auto& c : cases) {
    Song song("neon_tide", c.fileId, "", "", false, false, true, c.hasVocal);
    // Each name can be reached through two spellings of the getter, and both must agree.
    EXPECT_EQ(song.getFileName(), c.base);
    EXPECT_EQ(song.GetFileKey(), c.base);
    EXPECT_EQ(song.getVocalFileName(), c.vocal);
    EXPECT_EQ(song.GetVocalAudioName(), c.vocal);
    EXPECT_EQ(song.getInstrumentalFileName(), c.instrumental);
    EXPECT_EQ(song.GetInstrumentalAudioName(), c.instrumental);
  }
}

TEST_F(SongTest, SpeedMultiplePerDifficulty) {
  Song song;
  song.speedMultipleEasy = 0.8f;
  song.speedMultiple = 1.1f;
  song.speedMultipleHard = 1.3f;
  // Difficulties 0, 1 and 2 pick easy, normal and hard. Values outside that range, such as 3 and
  // -1, get the normal speed.
  const std::vector<std::pair<int, float>> cases = {{0, 0.8f}, {1, 1.1f}, {2, 1.3f}, {3, 1.1f}, {-1, 1.1f}};
  for (const auto& [difficulty, speed] : cases) {
    EXPECT_FLOAT_EQ(song.getSpeedMultiple(difficulty), speed) << difficulty;
    EXPECT_FLOAT_EQ(song.GetSpeedMultiple(difficulty), speed) << difficulty;
  }
}

TEST_F(SongTest, SecondCharacterIsFreeForTheTutorialAndStoredForOthers) {
  Song tutorial("tutorial", "", "", "", false, false, true, true);
  Song other("neon_tide", "", "", "", false, false, true, true);
  EXPECT_TRUE(tutorial.isSecondCharacterUnlocked());
  EXPECT_FALSE(other.IsSwapCharacterUnlocked());
  // The key is the prefix plus the song id. A stored 2 unlocks just as 1 does, so the check must
  // not compare with 1 alone.
  GamePrefs().set_int("IsUnlockChar2neon_tide", 2);
  EXPECT_TRUE(other.isSecondCharacterUnlocked());
  GamePrefs().set_int("IsUnlockChar2neon_tide", 0);
  EXPECT_FALSE(other.isSecondCharacterUnlocked());
}

TEST_F(SongTest, EveryFreeSecondCharacterBelongsToASongWeShip) {
  const auto& free = Song::secondCharacterFreeIds();
  ASSERT_EQ(free.size(), 2u);
  EXPECT_EQ(free[0], "tutorial");
  const auto& shipped = BuiltInSongs::ids();
  // An id missing from the built-in list would give away a character for a song the player cannot
  // find.
  for (const std::string& id : free) {
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), id), shipped.end()) << id;
    Song song(id, "", "", "", false, false, true, true);
    EXPECT_TRUE(song.isSecondCharacterUnlocked()) << id;
  }
}

TEST_F(SongTest, UnlockingTheSecondCharacterIsOnDiskAtOnce) {
  // Must exist before the unlock, because its constructor points GamePrefs at the file that
  // committed() later reads through a second connection.
  PrefsOnDisk store;
  Song("neon_tide", "", "", "", false, false, true, true).unlockSecondCharacter();
  EXPECT_EQ(store.committed()->get_int("IsUnlockChar2neon_tide"), 1);
}

TEST_F(SongTest, SearchKeysFollowTheNamesWhenRefreshed) {
  Song song("a", "", "Ánh Trăng", "Đức Phúc", false, false, true, true);
  EXPECT_EQ(song.songNameUnicode, "Anh Trang");
  EXPECT_EQ(song.singerUnicode, "Duc Phuc");
  song.songName = "Ước Mơ 2";
  EXPECT_EQ(song.songNameUnicode, "Anh Trang") << "only a refresh moves the keys";
  song.refreshSearchNames();
  EXPECT_EQ(song.songNameUnicode, "Uoc Mo 2");
}

TEST_F(SongTest, LogLineNamesTheRecordAndItsFlags) {
  Song song("neon_tide", "nt", "Neon Tide", "Lio Vant", false, true, true, true);
  // Capturing starts after the song is built, so the single expected entry can come from
  // LogSongInfo alone.
  LogCapture capture;
  song.LogSongInfo();
  ASSERT_EQ(capture.entries().size(), 1u);
  EXPECT_EQ(capture.entries()[0].level, LogLevel::INFO);
  EXPECT_EQ(capture.entries()[0].message,
            "id :: neon_tide - fileID :: nt - songName :: Neon Tide - singer :: Lio Vant - unlock :: False - "
            "isOnline :: True - hasSongData :: True");
}

}  // namespace
