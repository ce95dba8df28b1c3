#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "gameplay/RoundEndMenu.h"

namespace {

// A hub with a catalogue of four songs: "a" is open, the rest locked; "web" is an online song.
struct RecordTest : ::testing::Test {
  void SetUp() override {
    GamePrefs().open_memory();
    hub = engine::create_node("GameStatic")->add_component<GameStatic>();
    hub->songData = std::make_shared<SongData>();
    for (const char* id : {"a", "b", "c"}) hub->songData->addSong(std::string(id) + " name", "", "singer", id);
    hub->songData->addSong("web name", "", "singer", "web");
    hub->songData->listSong.back()->IsOnline = true;
    GameStatic::setSongStatus("a", 1);
  }
  void TearDown() override { GamePrefs().open_memory(); }
  engine::Engine eng;
  GameStatic* hub = nullptr;
};

TEST_F(RecordTest, TheRoundThatFirstReachesThePriceUnlocksTheNextLockedSongForTheCatalogue) {
  engine::LogCapture log;
  EXPECT_TRUE(RoundEndMenu::RecordRoundEnd("a", 500, 1));  // one star is the first price
  EXPECT_EQ(GameStatic::getUnannouncedUnlocks(), std::vector<std::string>{"b"});
  EXPECT_TRUE(GameStatic::isSongUnlock("b"));
  EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 1);
  EXPECT_EQ(GameStatic::getListLastSongsUnlock(), std::vector<std::string>{"b"});
  EXPECT_EQ(GameStatic::getHighScore("a"), 500);
  EXPECT_EQ(GameStatic::getHighScoreStar("a"), 1);
  EXPECT_TRUE(log.has(engine::LogLevel::INFO, "TrackLevelComplete index 0"));
}

TEST_F(RecordTest, ASecondUnlockBeforeTheCatalogueQueuesBehindTheFirstInTheStoredState) {
  EXPECT_TRUE(RoundEndMenu::RecordRoundEnd("a", 500, 1));  // opens b
  // The next price is three stars; b's round reaches it before any catalogue has shown.
  EXPECT_TRUE(RoundEndMenu::RecordRoundEnd("b", 900, 3));  // opens c
  EXPECT_EQ(GameStatic::getUnannouncedUnlocks(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(RecordTest, NoUnlockWithoutReachingThePriceOrWhenTheBestAlreadyDidOrOnAnOnlineSong) {
  struct Case {
    const char* song;
    int storedStars;
    int stars;
  };
  // With one song unlocked by a round, the price is three stars.
  GameStatic::countTotalNumberSongUnlock();
  for (const Case c : {Case{"a", 0, 2}, Case{"a", 3, 3}, Case{"web", 0, 3}}) {
    GameStatic::saveHighScoreStar(c.song, c.storedStars);
    EXPECT_FALSE(RoundEndMenu::RecordRoundEnd(c.song, 10, c.stars)) << c.song << " " << c.stars;
    EXPECT_TRUE(GameStatic::getUnannouncedUnlocks().empty());
    EXPECT_FALSE(GameStatic::isSongUnlock("b"));
  }
  EXPECT_EQ(GameStatic::getHighScoreStar("web"), 3) << "the stars are stored all the same";
}

TEST_F(RecordTest, AnEarnedUnlockWithNothingLeftLockedLeavesNothingPending) {
  for (const char* id : {"b", "c", "web"}) GameStatic::setSongStatus(id, 1);
  EXPECT_TRUE(RoundEndMenu::RecordRoundEnd("c", 10, 3));
  EXPECT_TRUE(GameStatic::getUnannouncedUnlocks().empty());
  EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 0);
}

}  // namespace
