/*
 * Checks how GameStatic prices, stores and reports song unlocks. The fixture gives each test an
 * empty in-memory store; a test then usually builds a catalogue, writes statuses as a pattern such
 * as "0110", runs one operation and reads back statuses, totals or menu calls. Prices come from
 * static tables and defaults in GameConstants, which outlive a test, so a change made there has to
 * be undone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class FakeMainUI : public MainUIBase {
 public:
  int shown = 0;
  int reloaded = 0;
  void checkAndShowUnlockSong() override { ++shown; }
  void reloadSongList() override { ++reloaded; }
};

// A catalogue of the given ids, with fresh stored state.
class UnlockTest : public ::testing::Test {
 protected:
  void SetUp() override { GamePrefs().open_memory(); }
  void TearDown() override {
    GamePrefs().open_memory();
    // StartUpPassCountsAnUnlockedSongOnce replaces this static table; without the reset, later
    // tests would be priced by its rows.
    GameConstants::STARS_TO_UNLOCK_TABLE = {{{1, 1}, {99999, 3}}};
  }

  void catalogue(const std::vector<std::string>& ids) {
    game.songData = std::make_shared<SongData>();
    for (const auto& id : ids) game.songData->addSong(id + " name", "", "singer", id);
  }
  // "1" for unlocked and "0" for locked, per song in catalogue order.
  std::string statuses() const {
    std::string out;
    for (const auto& song : game.songData->listSong) out += GameStatic::isSongUnlock(song->id) ? '1' : '0';
    return out;
  }
  // Writes straight to the store, past UnlockSong, so the unlock total and the list of last
  // unlocks do not move. The pattern must not be longer than the catalogue, since songs are taken
  // by index.
  void setStatuses(const std::string& pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
      GameStatic::setSongStatus(game.songData->listSong[i]->id, pattern[i] == '1' ? 1 : 0);
    }
  }
  static std::vector<std::string> idsOf(const SongList& songs) {
    std::vector<std::string> ids;
    for (const auto& s : songs) ids.push_back(s->id);
    return ids;
  }

  GameStatic game;
};

/* PRICES */

TEST_F(UnlockTest, PriceWalksFollowTheTablesInRowOrder) {
  struct Price {
    int unlocked;
    int ads;
    int stars;
  };
  // A row applies while the unlocked count is below its first number. With the star rows {1, 1}
  // and {99999, 3}, a count of 0 costs 1 and 1 to 99998 cost 3; from 99999 on no row fits and the
  // default answers.
  for (const Price& p :
       std::vector<Price>{{-3, 1, 1}, {0, 1, 1}, {1, 3, 3}, {2, 3, 3}, {99998, 3, 3}, {99999, 3, 3}, {1000000, 3, 3}}) {
    EXPECT_EQ(GameStatic::getNumberAdsNeedToUnLock(p.unlocked), p.ads) << p.unlocked << " unlocked";
    EXPECT_EQ(GameStatic::getNumberStarNeedToUnLock(p.unlocked), p.stars) << p.unlocked << " unlocked";
  }
}

TEST_F(UnlockTest, PastTheLastRowThePriceIsTheRemoteTunedDefault) {
  // TearDown resets only the star table, so both defaults are put back below. EXPECT carries on
  // after a failure, so the restore is still reached.
  const int saved = GameConstants::ADS_TO_UNLOCK_SONG;
  GameConstants::ADS_TO_UNLOCK_SONG = 5;
  GameConstants::STARS_TO_UNLOCK_SONG = 4;
  EXPECT_EQ(GameStatic::getNumberAdsNeedToUnLock(99999), 5);
  EXPECT_EQ(GameStatic::getNumberAdsNeedToUnLock(99998), 3);
  EXPECT_EQ(GameStatic::getNumberStarNeedToUnLock(99999), 4);
  GameConstants::ADS_TO_UNLOCK_SONG = saved;
  GameConstants::STARS_TO_UNLOCK_SONG = 3;
}

/* START-UP PASS */

struct PassCase {
  // The lists and patterns run parallel to ids: entry i of each belongs to song i.
  const char* what;
  std::vector<std::string> ids;
  std::vector<int> stars;  ///< best stars stored per song before the pass
  std::vector<int> ads;    ///< adverts watched per song
  std::string before;      ///< stored statuses before the pass
  std::string after;
};

TEST_F(UnlockTest, StartUpPassUnlocksByDefaultStarsAndAdverts) {
  // Third row: tutorial opens by default, b's 3 stars meet the price of 3 that holds once a song
  // is open, c opens on the stars of b before it, and d stays locked because c has none. Fifth
  // row: b's 3 adverts are enough, c's 2 are not. Sixth row: nothing is open yet, so the price is
  // 1 and one advert opens c.
  const std::vector<PassCase> cases = {
      {"first start", {"tutorial", "b", "c"}, {0, 0, 0}, {0, 0, 0}, "000", "100"},
      {"default id in any case", {"Tutorial", "b"}, {0, 0}, {0, 0}, "00", "10"},
      {"own stars, then the next song", {"tutorial", "b", "c", "d"}, {0, 3, 0, 0}, {0, 0, 0, 0}, "0000", "1110"},
      {"stars of a locked song before", {"tutorial", "b", "c"}, {0, 0, 3}, {0, 0, 0}, "000", "101"},
      {"three adverts", {"tutorial", "b", "c"}, {0, 0, 0}, {0, 3, 2}, "000", "110"},
      {"one advert while none is unlocked", {"b", "c"}, {0, 0}, {0, 1}, "00", "01"},
      {"kept unlock", {"tutorial", "b", "c"}, {0, 0, 0}, {0, 0, 0}, "011", "111"},
  };
  for (const auto& c : cases) {
    // An empty store for each row also drops the version mark of the row before, which would make
    // the pass skip.
    GamePrefs().open_memory();
    catalogue(c.ids);
    setStatuses(c.before);
    for (size_t i = 0; i < c.ids.size(); ++i) {
      if (c.stars[i] > 0) GamePrefs().set_int("high_score_star_" + c.ids[i], c.stars[i]);
      if (c.ads[i] > 0) GameStatic::setNumberAdsOfSong(c.ids[i], c.ads[i]);
    }
    game.initListSongStatus();
    EXPECT_EQ(statuses(), c.after) << c.what;
    EXPECT_TRUE(GameStatic::isSetupStatusListSong(16)) << c.what;
    // The pass sets statuses without touching the unlock total or the recent list, even in the row
    // where three songs open.
    EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 0) << c.what;
    EXPECT_TRUE(GameStatic::getListLastSongsUnlock().empty()) << c.what;
  }
}

TEST_F(UnlockTest, StartUpPassRunsOncePerVersion) {
  catalogue({"tutorial", "b"});
  // With 16 marked as done, even tutorial stays locked; a mark of 15 does not stand for 16, so the
  // pass runs.
  GameStatic::setupStatusListSong(16);
  game.initListSongStatus();
  EXPECT_EQ(statuses(), "00");
  GameStatic::setupStatusListSong(15);
  game.initListSongStatus();
  EXPECT_EQ(statuses(), "10");
}

TEST_F(UnlockTest, StartUpPassWithoutCatalogueIsNotRecordedAsDone) {
  {
    LogCapture capture;
    game.initListSongStatus();
    EXPECT_TRUE(capture.has(LogLevel::ERROR, "Song Data is null"));
  }
  EXPECT_FALSE(GameStatic::isSetupStatusListSong(16)) << "a pass that did not run must run at the next start";
  catalogue({"tutorial", "b"});
  game.initListSongStatus();
  EXPECT_EQ(statuses(), "10");
}

TEST_F(UnlockTest, StartUpPassCountsAnUnlockedSongOnce) {
  // Stars price 1 until three songs are unlocked: counting song a twice would price b at 3.
  GameConstants::STARS_TO_UNLOCK_TABLE = {{{1, 1}, {3, 1}}};
  // When b is priced the total is 2, below the last limit of 3, so its single star is enough.
  catalogue({"tutorial", "a", "b"});
  setStatuses("010");
  GamePrefs().set_int("high_score_star_a", 1);
  GamePrefs().set_int("high_score_star_b", 1);
  game.initListSongStatus();
  EXPECT_EQ(statuses(), "111");
}

/* UNLOCKING */

TEST_F(UnlockTest, UnlockSongStoresCountsListsPresentsAndRedraws) {
  catalogue({"tutorial", "b", "c"});
  FakeMainUI menu;
  game.mainUI = &menu;
  game.UnlockSong("b", true);
  EXPECT_TRUE(GameStatic::isSongUnlock("b"));
  EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 1);
  EXPECT_EQ(GameStatic::getListLastSongsUnlock(), std::vector<std::string>{"b"});
  EXPECT_EQ(menu.unlockSongID, "b");
  EXPECT_EQ(menu.shown, 1);
  EXPECT_EQ(menu.reloaded, 1);

  game.UnlockSong("c", false);
  EXPECT_EQ(menu.unlockSongID, "c");
  EXPECT_EQ(menu.shown, 1);
  EXPECT_EQ(menu.reloaded, 2);
}

TEST_F(UnlockTest, UnlockingAnUnlockedSongChangesNothing) {
  catalogue({"tutorial", "b"});
  FakeMainUI menu;
  game.mainUI = &menu;
  game.UnlockSong("b", true);
  // Cleared so that a second write of the id by UnlockSong would show.
  menu.unlockSongID = "";
  game.UnlockSong("b", true);
  EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 1);
  EXPECT_EQ(GameStatic::getListLastSongsUnlock(), std::vector<std::string>{"b"});
  EXPECT_EQ(menu.unlockSongID, "");
  EXPECT_EQ(menu.shown, 1);
}

TEST_F(UnlockTest, UnlockSongWorksWithoutAMainMenu) {
  catalogue({"tutorial", "b"});
  game.UnlockSong("b", true);
  {
    FakeMainUI gone;
    game.mainUI = &gone;
  }  // the menu is destroyed; its handle reads none
  game.UnlockSong("tutorial", true);
  EXPECT_EQ(statuses(), "11");
  EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 2);
}

TEST_F(UnlockTest, RandomUnlockCanPickEveryLockedSongIncludingTheLast) {
  catalogue({"tutorial", "b", "c"});
  std::set<std::string> picked;
  // The pick is random, so rounds repeat until each song has come up. If all three were equally
  // likely, the chance of missing one in 200 rounds would be about 3 * (2/3)^200, practically nil.
  for (int round = 0; round < 200 && picked.size() < 3; ++round) {
    setStatuses("000");
    game.unlockRandomSong(false);
    EXPECT_EQ(game.getListSongLocked().size(), 2u);
    for (const auto& song : game.songData->listSong) {
      if (GameStatic::isSongUnlock(song->id)) picked.insert(song->id);
    }
  }
  EXPECT_EQ(picked, (std::set<std::string>{"tutorial", "b", "c"}));
}

TEST_F(UnlockTest, RandomUnlockOfTheOnlyLockedSongOrOfNone) {
  catalogue({"tutorial", "b"});
  FakeMainUI menu;
  game.mainUI = &menu;
  setStatuses("10");
  game.unlockRandomSong(false);
  EXPECT_EQ(statuses(), "11");
  EXPECT_EQ(menu.reloaded, 1);
  game.unlockRandomSong(true);
  EXPECT_EQ(menu.reloaded, 1) << "nothing locked: nothing stored, nothing redrawn";
  EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 1);
}

/* QUERIES */

TEST_F(UnlockTest, FirstLockedSongPosition) {
  // The answer is the index of the song before the first locked one: in 1101 the locked song is at
  // 2 and the result is 1. It never drops below 0, which also stands for no locked song and for an
  // empty catalogue.
  const std::vector<std::pair<std::string, int>> cases = {
      {"1101", 1}, {"0111", 0}, {"1111", 0}, {"1000", 0}, {"1110", 2}};
  catalogue({"a", "b", "c", "d"});
  for (const auto& [pattern, position] : cases) {
    setStatuses(pattern);
    EXPECT_EQ(game.getFirstSongLock(), position) << pattern;
  }
  game.songData->clearSongs();
  EXPECT_EQ(game.getFirstSongLock(), 0);
}

TEST_F(UnlockTest, LockedAndUnlockedListsKeepCatalogueOrder) {
  catalogue({"a", "b", "c", "d"});
  setStatuses("0110");
  // Only a status above 0 counts as unlocked, so -1 lands in the locked list and 2 in the unlocked
  // one.
  GameStatic::setSongStatus("a", -1);
  GameStatic::setSongStatus("b", 2);
  EXPECT_EQ(idsOf(game.getListSongUnLocked()), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(idsOf(game.getListSongLocked()), (std::vector<std::string>{"a", "d"}));
}

TEST_F(UnlockTest, LookupsByIdNextAndPrevious) {
  catalogue({"a", "b", "c"});
  ASSERT_NE(game.getSongByID("b"), nullptr);
  EXPECT_EQ(game.getSongByID("b"), game.songData->listSong[1]);
  // Lookup is case-sensitive, unlike the default id in the start-up pass.
  EXPECT_EQ(game.getSongByID("B"), nullptr);
  EXPECT_EQ(game.getSongByID("zz"), nullptr);
  EXPECT_EQ(game.getNextSong("a"), game.songData->listSong[1]);
  EXPECT_EQ(game.getNextSong("c"), nullptr);
  EXPECT_EQ(game.getPreviousSong("b"), game.songData->listSong[0]);
  EXPECT_EQ(game.getPreviousSong("a"), nullptr);
  EXPECT_EQ(game.getNextSong("zz"), nullptr);
}

TEST_F(UnlockTest, IdsToUnlockSkipTheExcludedSong) {
  catalogue({"tutorial", "b", "c", "d"});
  setStatuses("1000");
  // Takes locked songs in catalogue order, without the given id, until the count is reached or
  // they run out: asking for 5 gives two. An unknown id excludes nothing.
  EXPECT_EQ(game.getListSongIDToUnlock("b", 1), std::vector<std::string>{"c"});
  EXPECT_EQ(game.getListSongIDToUnlock("b", 2), (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(game.getListSongIDToUnlock("b", 5), (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(game.getListSongIDToUnlock("zz", 2), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(game.getListSongIDToUnlock("b", 0).empty());
}

TEST_F(UnlockTest, QueriesWithoutACatalogueAreEmpty) {
  EXPECT_TRUE(game.getListSongLocked().empty());
  EXPECT_EQ(game.getSongByID("tutorial"), nullptr);
  game.unlockRandomSong(true);
  EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 0);
}

}  // namespace
