/*
 * Checks the static accessors of the game's saved state against the preference keys they read and
 * write. Most tests use an in-memory store, set or read keys directly on one side and call the
 * accessor on the other. Tests about durability use a store on disk and read it back through a
 * second handle, so a value held only in memory shows up as missing. The last ones go further and
 * fork processes that are killed in mid-write or take turns on one data folder, with pipes fixing
 * the order. Key names are spelled out as text, so renaming a key breaks a test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/TempPrefs.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// The preference store is shared by the whole process. It is emptied before a test so that
// defaults can be observed, and again afterwards so that no value or open file carries over.
class GameStaticTest : public ::testing::Test {
 protected:
  void SetUp() override { GamePrefs().open_memory(); }
  void TearDown() override { GamePrefs().open_memory(); }
};

/* YES/NO TESTS */

enum class Rule { EQUALS_1, ABOVE_0, NOT_0 };

// Ties a key to the function that reads it, the answer it gives when the key is absent and the
// rule it applies to a stored number.
struct FlagCase {
  const char* key;
  std::function<bool()> test;
  bool whenMissing;
  Rule rule;
};

// The values tried are -1, 0, 1 and 2, enough to tell the rules apart: 2 separates EQUALS_1 from
// ABOVE_0, and -1 separates ABOVE_0 from NOT_0. For instance, 2 turns remove_ads on but leaves
// sound off.
bool expected(Rule rule, int v) {
  switch (rule) {
    case Rule::EQUALS_1:
      return v == 1;
    case Rule::ABOVE_0:
      return v > 0;
    case Rule::NOT_0:
      return v != 0;
  }
  // Reached only by a value outside the enum.
  return false;
}

TEST_F(GameStaticTest, EachYesNoKeyHasItsDefaultAndItsOwnTest) {
  // Sound and music are the two flags that count as on when nothing is stored. Keys with a suffix
  // are built from the argument, so isClickAdsID(7) has to read click_ads_7.
  const std::vector<FlagCase> cases = {
      {"sound", GameStatic::isSoundEnabled, true, Rule::EQUALS_1},
      {"music", GameStatic::isMusicEnabled, true, Rule::EQUALS_1},
      {"tutorial", GameStatic::isTutorial, false, Rule::EQUALS_1},
      {"remove_ads", GameStatic::isRemoveAds, false, Rule::ABOVE_0},
      {"is_banned", GameStatic::isBanned, false, Rule::EQUALS_1},
      {"init_player_coin_status", GameStatic::isInitPlayerCoin, false, Rule::ABOVE_0},
      {"click_ads_7", [] { return GameStatic::isClickAdsID(7); }, false, Rule::NOT_0},
      {"unlock_song_b", [] { return GameStatic::isSongUnlock("b"); }, false, Rule::ABOVE_0},
      {"favorite_song_b", [] { return GameStatic::isFavoriteSong("b"); }, false, Rule::ABOVE_0},
      {"unlock_ball_3", [] { return GameStatic::isUnlockBall(3); }, false, Rule::EQUALS_1},
  };
  for (const auto& c : cases) {
    // Emptied for each row, because the first check needs the key to be absent.
    GamePrefs().open_memory();
    EXPECT_EQ(c.test(), c.whenMissing) << c.key << " when missing";
    // Must come before the loop that sets the key. A getter that wrote its default would make a
    // later has() check useless.
    EXPECT_FALSE(GamePrefs().has(c.key)) << "reading " << c.key << " created it";
    for (const int v : {-1, 0, 1, 2}) {
      GamePrefs().set_int(c.key, v);
      EXPECT_EQ(c.test(), expected(c.rule, v)) << c.key << " = " << v;
    }
  }
}

/* DEFAULTS OF THE OTHER KEYS */

TEST_F(GameStaticTest, MissingKeysReadAsTheirDefaults) {
  // The label only names a failing row. For readers that take a song id it is the prefix of the
  // key, not the whole key.
  struct IntCase {
    const char* what;
    std::function<int()> read;
    int def;
  };
  // Most of these start at 0. The two version numbers start at 5 and the client's song count at
  // 40, so a changed default in the code has to be changed here as well.
  const std::vector<IntCase> ints = {
      {"ads_song_", [] { return GameStatic::getNumberAdsOfSong("b"); }, 0},
      {"high_score_", [] { return GameStatic::getHighScore("b"); }, 0},
      {"high_score_star_", [] { return GameStatic::getHighScoreStar("b"); }, 0},
      {"high_number", GameStatic::getHighNumber, 0},
      {"total_number_song_unlock", GameStatic::getTotalNumberSongUnlock, 0},
      {"list_song_version", GameStatic::getListSongVersion, 5},
      {"song_data_version", GameStatic::GetSongDataVersion, 5},
      {"number_song_client", GameStatic::getNumberSongClient, 40},
      {"player_coin", GameStatic::getPlayerCoin, 0},
      {"num_diamond", GameStatic::getNumDiamond, 0},
      {"ball_id", GameStatic::getBallSelected, 0},
  };
  for (const auto& c : ints) EXPECT_EQ(c.read(), c.def) << c.what;

  EXPECT_EQ(GameStatic::getLastSongID(), "tutorial");
  EXPECT_EQ(GameStatic::getOneSignalPlayerID(), "");
  EXPECT_EQ(GameStatic::getSongName("b"), "");
  EXPECT_EQ(GameStatic::getSingerName("b"), "");
  EXPECT_EQ(GameStatic::getGameData(), "");
  // With no saved game data there is nothing to continue from.
  EXPECT_FALSE(GameStatic::canContinue());
  EXPECT_EQ(GameStatic::getGameConfig(), "");
  EXPECT_TRUE(GameStatic::getListLastSongsUnlock().empty());
  EXPECT_TRUE(GameStatic::getListNewSongs().empty());
  EXPECT_TRUE(GameStatic::getListSongsExtra().empty());
  // Nothing has been set up yet, so even version 1 counts as not done.
  EXPECT_FALSE(GameStatic::isSetupStatusListSong(1));
  EXPECT_FALSE(GameStatic::getSongInfo("b").has_value());
  EXPECT_TRUE(GameStatic::getLogBuyCoinData().empty());

  // A stored number replaces the default of 40, even when it is smaller.
  GameStatic::setNumberSongClient(12);
  EXPECT_EQ(GameStatic::getNumberSongClient(), 12);
}

/* EVERY SETTER FLUSHES */

using Stored = std::variant<int, std::string>;
// One setter call and the keys it must leave on disk. A map is used because a call can write
// several: addSongExtra stores the list and also raises recent_add_new_songs.
struct WriteCase {
  const char* what;
  std::function<void()> write;
  std::map<std::string, Stored> keys;  ///< what the next launch must read
};

TEST_F(GameStaticTest, EverySetterIsOnDiskWhenItReturns) {
  // The rows rely on an empty store: adding 5 coins gives 5, counting one unlock gives 1 and
  // adding -3 diamonds gives -3. setGameConfig and SetGameConfig are separate functions that write
  // the same key. Song ids with a hyphen, such as week-1, go into the key unchanged.
  const std::vector<WriteCase> cases = {
      {"saveSoundSetting", [] { GameStatic::saveSoundSetting(false); }, {{"sound", 0}}},
      {"saveMusicSetting", [] { GameStatic::saveMusicSetting(false); }, {{"music", 0}}},
      {"setTutorial", [] { GameStatic::setTutorial(1); }, {{"tutorial", 1}}},
      {"setRemoveAdsFlag", [] { GameStatic::setRemoveAdsFlag(1); }, {{"remove_ads", 1}}},
      {"setBannedStatus", [] { GameStatic::setBannedStatus(1); }, {{"is_banned", 1}}},
      {"setInitPlayerCoinStatus", [] { GameStatic::setInitPlayerCoinStatus(1); }, {{"init_player_coin_status", 1}}},
      {"setClickAdsID", [] { GameStatic::setClickAdsID(4, -2); }, {{"click_ads_4", -2}}},
      {"setSongStatus", [] { GameStatic::setSongStatus("b", 1); }, {{"unlock_song_b", 1}}},
      {"setNumberAdsOfSong", [] { GameStatic::setNumberAdsOfSong("b", 2); }, {{"ads_song_b", 2}}},
      {"setFavoriteSong", [] { GameStatic::setFavoriteSong("b", 1); }, {{"favorite_song_b", 1}}},
      {"setSongInfo", [] { GameStatic::setSongInfo("b", "{}"); }, {{"song_info_b", std::string("{}")}}},
      {"setSongName", [] { GameStatic::setSongName("b", "Bài Ca"); }, {{"song_name_b", std::string("Bài Ca")}}},
      {"setSingerName", [] { GameStatic::setSingerName("b", "Ca Sĩ"); }, {{"singer_name_b", std::string("Ca Sĩ")}}},
      {"saveHighScore", [] { GameStatic::saveHighScore("week-1", 50); }, {{"high_score_week-1", 50}}},
      {"saveHighScoreStar",
       [] { GameStatic::saveHighScoreStar("mode-story", 2); },
       {{"high_score_star_mode-story", 2}}},
      {"saveHighNumber", [] { GameStatic::saveHighNumber(9); }, {{"high_number", 9}}},
      {"setTotalNumberSongUnlock", [] { GameStatic::setTotalNumberSongUnlock(4); }, {{"total_number_song_unlock", 4}}},
      {"countTotalNumberSongUnlock",
       [] { GameStatic::countTotalNumberSongUnlock(); },
       {{"total_number_song_unlock", 1}}},
      {"setListLastSongsUnlock",
       [] { GameStatic::setListLastSongsUnlock("a,b"); },
       {{"last_songs_unlock", std::string("a,b")}}},
      {"setLastSongsUnlock", [] { GameStatic::setLastSongsUnlock("a"); }, {{"last_songs_unlock", std::string("a")}}},
      {"setLastSongID", [] { GameStatic::setLastSongID("b"); }, {{"last_song_id", std::string("b")}}},
      {"setListNewSong", [] { GameStatic::setListNewSong("a,b"); }, {{"list_new_song_id", std::string("a,b")}}},
      {"setListSongsExtra", [] { GameStatic::setListSongsExtra("a"); }, {{"list_song_extra_id", std::string("a")}}},
      {"addSongExtra",
       [] { GameStatic::addSongExtra("a"); },
       {{"list_song_extra_id", std::string("a")}, {"recent_add_new_songs", 1}}},
      {"SetRecentAddNewSongsFlag", [] { GameStatic::SetRecentAddNewSongsFlag(1); }, {{"recent_add_new_songs", 1}}},
      {"setListSongVersion", [] { GameStatic::setListSongVersion(7); }, {{"list_song_version", 7}}},
      {"SetSongDataVersion", [] { GameStatic::SetSongDataVersion(8); }, {{"song_data_version", 8}}},
      {"setupStatusListSong", [] { GameStatic::setupStatusListSong(16); }, {{"setup_song_data_version", 16}}},
      {"setNumberSongClient", [] { GameStatic::setNumberSongClient(41); }, {{"number_song_client", 41}}},
      {"setPlayerCoin", [] { GameStatic::setPlayerCoin(30); }, {{"player_coin", 30}}},
      {"addPlayerCoin", [] { GameStatic::addPlayerCoin(5); }, {{"player_coin", 5}}},
      {"addDiamond", [] { GameStatic::addDiamond(-3); }, {{"num_diamond", -3}}},
      {"unLockBall", [] { GameStatic::unLockBall(2); }, {{"unlock_ball_2", 1}}},
      {"saveBallSelected", [] { GameStatic::saveBallSelected(2); }, {{"ball_id", 2}}},
      {"logBuyCoin",
       [] { GameStatic::logBuyCoin("p", 1, 2, "t"); },
       {{"log_buy_coin_data", std::string(R"([{"pack_id":"p","coin_add":1,"player_coin":2,"transaction_id":"t"}])")}}},
      {"saveGameData", [] { GameStatic::saveGameData("x"); }, {{"game_data", std::string("x")}}},
      {"setGameConfig", [] { GameStatic::setGameConfig("c"); }, {{"game_config", std::string("c")}}},
      {"SetGameConfig", [] { GameStatic::SetGameConfig("d"); }, {{"game_config", std::string("d")}}},
      {"setOneSignalPlayerID",
       [] { GameStatic::setOneSignalPlayerID("o"); },
       {{"one_signal_player_id", std::string("o")}}},
  };
  for (const auto& c : cases) {
    // A new store for each row, so amounts do not add up across rows and a key written by one
    // setter cannot hide a missing flush in another.
    PrefsOnDisk store;
    c.write();
    // Read through a second handle while the first is still open, so closing the store cannot be
    // what wrote the value.
    const auto next = store.committed();
    for (const auto& [key, value] : c.keys) {
      // The type held by the expected value decides which getter is used.
      if (const int* i = std::get_if<int>(&value)) {
        EXPECT_TRUE(next->has(key)) << c.what << " did not flush " << key;
        // The odd fallback keeps a missing key from passing as a stored 0, which is what
        // saveSoundSetting(false) writes.
        EXPECT_EQ(next->get_int(key, 12345), *i) << c.what << ": " << key;
      } else {
        EXPECT_EQ(next->get_string(key, "<missing>"), std::get<std::string>(value)) << c.what << ": " << key;
      }
    }
  }
}

TEST_F(GameStaticTest, ClearingThePurchaseLogIsOnDisk) {
  PrefsOnDisk store;
  GameStatic::logBuyCoin("p", 1, 2, "t");
  GameStatic::clearLogBuyCoinData();
  // Clearing removes the key instead of storing an empty array, and the removal is flushed like
  // any other write.
  EXPECT_FALSE(store.committed()->has("log_buy_coin_data"));
  EXPECT_TRUE(GameStatic::getLogBuyCoinData().empty());
}

/* BEST VALUES */

struct BestStep {
  // The value handed to the save function.
  int offered;
  // What the save function must return: true only if the value became the new best.
  bool stored;
  // What the getter must report afterwards. It can differ from the offered value, because stars
  // are capped.
  int after;
};

TEST_F(GameStaticTest, BestValuesMustBeatTheStoredOneStrictly) {
  struct Walk {
    const char* what;
    std::function<bool(int)> save;
    std::function<int()> read;
    std::vector<BestStep> steps;
  };
  // The steps of a walk build on each other. Stars are capped at 3 before being compared: offering
  // 7 stores 3, and offering 3 next is refused because it only equals the best. The second stars
  // walk uses song c, since b already holds 3, and shows 4 being capped to 3 and still beating 1.
  const std::vector<Walk> walks = {
      {"score",
       [](int v) { return GameStatic::saveHighScore("b", v); },
       [] { return GameStatic::getHighScore("b"); },
       {{0, false, 0}, {-5, false, 0}, {10, true, 10}, {10, false, 10}, {9, false, 10}, {11, true, 11}}},
      {"stars",
       [](int v) { return GameStatic::saveHighScoreStar("b", v); },
       [] { return GameStatic::getHighScoreStar("b"); },
       {{0, false, 0}, {7, true, 3}, {3, false, 3}, {2, false, 3}}},
      {"stars from 1",
       [](int v) { return GameStatic::saveHighScoreStar("c", v); },
       [] { return GameStatic::getHighScoreStar("c"); },
       {{1, true, 1}, {4, true, 3}}},
      {"number", GameStatic::saveHighNumber, GameStatic::getHighNumber, {{0, false, 0}, {3, true, 3}, {2, false, 3}}},
  };
  for (const auto& walk : walks) {
    for (const auto& step : walk.steps) {
      EXPECT_EQ(walk.save(step.offered), step.stored) << walk.what << " offered " << step.offered;
      EXPECT_EQ(walk.read(), step.after) << walk.what << " after " << step.offered;
    }
  }
  // Song z has no key yet. An offer of 0 does not beat the default of 0, so the key must stay
  // absent.
  GamePrefs().open_memory();
  EXPECT_FALSE(GameStatic::saveHighScore("z", 0));
  EXPECT_FALSE(GamePrefs().has("high_score_z")) << "a first score of 0 must store nothing";
}

/* ID LISTS */

TEST_F(GameStaticTest, IdListTextsSplitIntoIdsWithoutEmptyOnes) {
  // Empty pieces are dropped wherever they occur, at the start, in the middle or at the end. A
  // lone comma therefore gives no ids, just like an empty text.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {}}, {"a", {"a"}}, {"a,b", {"a", "b"}}, {"a,b,", {"a", "b"}}, {",a", {"a"}}, {"a,,b", {"a", "b"}}, {",", {}},
  };
  for (const auto& [text, ids] : cases) {
    // Three lists are kept in three keys, and the same text must split the same way through each
    // of them.
    GameStatic::setListNewSong(text);
    EXPECT_EQ(GameStatic::getListNewSongs(), ids) << '"' << text << '"';
    GameStatic::setListSongsExtra(text);
    EXPECT_EQ(GameStatic::getListSongsExtra(), ids) << '"' << text << '"';
    GameStatic::setListLastSongsUnlock(text);
    EXPECT_EQ(GameStatic::getListLastSongsUnlock(), ids) << '"' << text << '"';
  }
}

TEST_F(GameStaticTest, LatestUnlocksKeepTheLastTwo) {
  GameStatic::setLastSongsUnlock("a");
  EXPECT_EQ(GamePrefs().get_string("last_songs_unlock"), "a");
  GameStatic::setLastSongsUnlock("b");
  EXPECT_EQ(GamePrefs().get_string("last_songs_unlock"), "a,b");
  // With two ids already stored, the oldest one drops out and the new one goes to the end, so the
  // text stays in order of unlocking.
  GameStatic::setLastSongsUnlock("c");
  EXPECT_EQ(GamePrefs().get_string("last_songs_unlock"), "b,c");

  // A trailing comma left by an older writer neither adds an empty id nor makes a double comma.
  GameStatic::setListLastSongsUnlock("x,");
  GameStatic::setLastSongsUnlock("y");
  EXPECT_EQ(GamePrefs().get_string("last_songs_unlock"), "x,y");
}

TEST_F(GameStaticTest, AddingExtraSongsAppendsAndRaisesTheRebuildFlag) {
  EXPECT_FALSE(GamePrefs().has("recent_add_new_songs"));
  GameStatic::addSongExtra("a");
  EXPECT_EQ(GamePrefs().get_string("list_song_extra_id"), "a");
  // The flag is already up at this point. The second song is appended after a comma and the flag
  // stays 1, so it is a mark and not a count.
  GameStatic::addSongExtra("b");
  EXPECT_EQ(GamePrefs().get_string("list_song_extra_id"), "a,b");
  EXPECT_EQ(GamePrefs().get_int("recent_add_new_songs"), 1);
}

/* CURRENCIES */

TEST_F(GameStaticTest, DiamondsAddWithoutBound) {
  // The call returns the new total. 100 - 30 gives 70, and 70 - 100 gives -30, which is stored as
  // it is and not stopped at 0.
  GamePrefs().set_int("num_diamond", 100);
  EXPECT_EQ(GameStatic::addDiamond(-30), 70);
  EXPECT_EQ(GameStatic::addDiamond(-100), -30);
  EXPECT_EQ(GameStatic::getNumDiamond(), -30);
  GameStatic::addPlayerCoin(20);
  GameStatic::addPlayerCoin(-5);
  EXPECT_EQ(GameStatic::getPlayerCoin(), 15);
}

/* PURCHASE LOG */

TEST_F(GameStaticTest, PurchaseLogKeepsEveryEntryInOrderAsCompactJson) {
  // The expected text is compared character by character, so field order, the absence of spaces
  // and the escaped quotes in the second pack name all matter. A negative coin_add is kept too.
  GameStatic::logBuyCoin("pack_a", 100, 150, "t1");
  GameStatic::logBuyCoin("pack \"b\"", -1, 149, "t2");
  EXPECT_EQ(GamePrefs().get_string("log_buy_coin_data"),
            R"([{"pack_id":"pack_a","coin_add":100,"player_coin":150,"transaction_id":"t1"},)"
            R"({"pack_id":"pack \"b\"","coin_add":-1,"player_coin":149,"transaction_id":"t2"}])");
  const auto log = GameStatic::getLogBuyCoinData();
  ASSERT_EQ(log.size(), 2u);
  // Reading back parses the stored text, so this also shows that a second entry extends the array
  // without replacing the first.
  EXPECT_EQ(log[1]["transaction_id"], "t2");
}

TEST_F(GameStaticTest, ADamagedPurchaseLogStartsAFreshOneWithALoggedError) {
  // The texts fail in different ways: no JSON at all, valid JSON that is an object where an array
  // is needed, an array cut short and arrays nested deeply inside each other.
  for (const char* stored : {"not json", "{\"pack_id\":1}", "[1,2",
                             "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"}) {
    GamePrefs().set_string("log_buy_coin_data", stored);
    LogCapture capture;
    EXPECT_TRUE(GameStatic::getLogBuyCoinData().empty()) << stored;
    // Counted before the next purchase is logged, so the one error belongs to the read above.
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 1) << stored;
    GameStatic::logBuyCoin("p", 1, 1, "t");
    // Exactly one entry: the damaged text is replaced by a new array, and later purchases are not
    // lost because of it.
    EXPECT_EQ(GameStatic::getLogBuyCoinData().size(), 1u) << stored;
  }
}

/* SONG RECORDS FROM THE SERVER */

TEST_F(GameStaticTest, SongInfoReadsBackAsAnObjectOrNothing) {
  // The record is stored as text and parsed on each read, so damage is noticed by the getter and
  // not by the setter.
  GameStatic::setSongInfo("b", R"({"song_id":"b","song_name":"B"})");
  const auto info = GameStatic::getSongInfo("b");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ((*info)["song_name"], "B");

  // An empty text counts as no record, the same result as for a key that was never set.
  GameStatic::setSongInfo("c", "");
  EXPECT_FALSE(GameStatic::getSongInfo("c").has_value());

  // The first two are valid JSON but not objects, so parsing alone is not enough: the getter also
  // checks the kind of value, and logs one error either way.
  for (const char* text : {"[1,2]", "\"text\"", "{broken"}) {
    GameStatic::setSongInfo("d", text);
    LogCapture capture;
    EXPECT_FALSE(GameStatic::getSongInfo("d").has_value()) << text;
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 1) << text;
  }
}

TEST_F(GameStaticTest, SongIdsThatCouldNameAnotherPathAreRefused) {
  // Dots, slashes, spaces and the empty id are all refused, so x.json fails although it names no
  // other folder.
  for (const char* id : {"../prefs", "a/b", "", "a b", "..", "x.json"}) {
    LogCapture capture;
    GameStatic::setSongInfo(id, "{}");
    EXPECT_FALSE(GamePrefs().has(std::string("song_info_") + id)) << id;
    EXPECT_FALSE(GameStatic::getSongInfo(id).has_value()) << id;
    // Two refusals, one from the setter and one from the getter. Each checks the id for itself, so
    // a bad id is stopped on whichever side it comes in.
    EXPECT_EQ(capture.count(LogLevel::ERROR, "refused song id"), 2) << id;
  }
}

/* SERVER LISTS */

class FakeListStore : public IdListStore {
 public:
  // Filled by hand to imitate a list left in a file, and looked at to prove that new lists are not
  // written here.
  std::map<std::string, std::vector<std::string>> lists;
  // A name that was never saved gives nullopt, which is not the same as a saved list with no ids
  // in it.
  std::optional<std::vector<std::string>> loadIdList(std::string_view name) override {
    const auto it = lists.find(std::string(name));
    if (it == lists.end()) return std::nullopt;
    return it->second;
  }
  bool saveIdList(const std::vector<std::string>& ids, std::string_view name) override {
    lists[std::string(name)] = ids;
    return true;
  }
};

TEST_F(GameStaticTest, ServerListsAreStoredAndUnsafeIdsAreLeftOutWhereverTheyAreRead) {
  FakeListStore store;
  GameStatic::setIdListStore(&store);
  // Neither the preferences nor the list store holds anything yet, so the answer is nullopt and
  // not an empty list.
  EXPECT_FALSE(GameStatic::GetListAllSongsFromServer().has_value());
  EXPECT_TRUE(GameStatic::SetListAllSongsFromServer({"a", "b"}));
  EXPECT_TRUE(GameStatic::SetListNewSongsFromServer({}));
  // Kept in the store, beside the records they name, not in the data files any more.
  EXPECT_EQ(GamePrefs().get_string("list_all_songs_from_server"), "a,b");
  EXPECT_TRUE(store.lists.empty());
  EXPECT_EQ(GameStatic::GetListAllSongsFromServer(), (std::vector<std::string>{"a", "b"}));
  // An empty list was saved, and it must read back as present but empty so that it is not mistaken
  // for one that never arrived.
  EXPECT_EQ(GameStatic::GetListNewSongsFromServer(), std::vector<std::string>{});
  {
    // An id that could not name a file is not stored at all.
    LogCapture capture;
    // "d,e" is refused because the ids are stored joined by commas and it would come back as two.
    // The call still reports success, since the remaining id was stored.
    EXPECT_TRUE(GameStatic::SetListNewSongsFromServer({"c", "../x", "d,e"}));
    EXPECT_EQ(GameStatic::GetListNewSongsFromServer(), std::vector<std::string>{"c"});
    // Two refusals even after the read: the bad ids were dropped when saving, so the getter found
    // nothing left to refuse.
    EXPECT_EQ(capture.count(LogLevel::ERROR, "refused song id"), 2);
  }

  // A list a damaged store holds, or one an older game left in its file, is read without them.
  GamePrefs().set_string("list_all_songs_from_server", "a,../../etc/passwd,b");
  // The key has to go first, because the older list in the store is consulted only when the
  // preferences hold none.
  GamePrefs().remove("list_new_songs_from_server");
  store.lists["list_new_songs_from_server"] = {"c", "c/d", "e"};
  {
    LogCapture capture;
    EXPECT_EQ(GameStatic::GetListAllSongsFromServer(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(GameStatic::GetListNewSongsFromServer(), (std::vector<std::string>{"c", "e"}));
    // One refusal from each list. The ids on either side of a bad one are kept, in their order.
    EXPECT_EQ(capture.count(LogLevel::ERROR, "refused song id"), 2);
  }
  // Clears the pointer to the local store before it goes out of scope. It also shows that reading
  // the older list did not copy it into the preferences: without the store there is no list again.
  GameStatic::setIdListStore(nullptr);
  EXPECT_FALSE(GameStatic::GetListNewSongsFromServer().has_value());
}

/* SURVIVING A KILL */

TEST_F(GameStaticTest, BestScoreUnlockAndStarsSurviveAKillRightAfterTheSet) {
  TempFolder folder;
  const std::string path = folder.path() + "/prefs.db";
  // Nothing is closed or saved after the last setter, so the values read below can only come from
  // what each setter put on disk by itself.
  runThenKill([&] {
    openGamePrefs(path);
    GameStatic::saveHighScore("neon_tide", 4200);
    GameStatic::setSongStatus("neon_tide", 1);
    GameStatic::saveHighScoreStar("neon_tide", 2);
  });
  // A separate object on the same file, as the next launch would have, with nothing carried over
  // from the store that wrote it.
  engine::Prefs next;
  ASSERT_TRUE(next.open(path));
  EXPECT_EQ(next.get_int("high_score_neon_tide"), 4200);
  EXPECT_EQ(next.get_int("unlock_song_neon_tide"), 1);
  EXPECT_EQ(next.get_int("high_score_star_neon_tide"), 2);
}

TEST_F(GameStaticTest, ABestScoreSavedByAnotherCopyOfTheGameIsNeverLowered) {
  PrefsOnDisk store;  // this copy read the store at start, when it held no best
  {
    auto other = store.committed();
    // Raised through the second handle, so the best of 158 is on disk while this copy still
    // believes there is none.
    ASSERT_TRUE(other->raise_int("high_score_neon_tide", 158));
  }
  // 24 would beat the missing best this copy remembers, so the refusal shows that the comparison
  // is made with the stored value.
  EXPECT_FALSE(GameStatic::saveHighScore("neon_tide", 24));
  // The refused save also brings this copy up to date: it now reports 158.
  EXPECT_EQ(GameStatic::getHighScore("neon_tide"), 158);
  EXPECT_EQ(store.committed()->get_int("high_score_neon_tide"), 158);
}

TEST_F(GameStaticTest, ARoundsScoreAndStarsAreStoredTogetherWhateverTheMomentOfAKill) {
  TempFolder folder;
  const std::string path = folder.path() + "/prefs.db";
  // A fixed seed gives the same series of delays on each run, though where a kill lands still
  // depends on scheduling.
  std::srand(11);
  // Thirty kills at varying moments on the same file, so each later child also opens a store that
  // a killed one left behind.
  for (int round = 0; round < 30; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child saves in an endless loop and ends only by the kill, so it never returns into the
    // test framework.
    if (child == 0) {
      openGamePrefs(path);
      // Every round end offers a better score with its own stars, on a song of its own.
      for (int i = 0;; ++i)
        GameStatic::saveRoundBest("s" + std::to_string(round) + "_" + std::to_string(i), 100 + i, 1 + i % 3);
    }
    ::usleep(static_cast<useconds_t>(2000 + std::rand() % 15000));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing is still writing when the file is opened
    // below.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    engine::Prefs next;
    ASSERT_TRUE(next.open(path));
    // Walks the saves in the order they were made. The first song without a score ends the walk,
    // since later ones cannot have been saved. A child killed before its first save simply ends it
    // at 0.
    for (int i = 0;; ++i) {
      // The round number is part of the key because the file is shared by all rounds. Without it,
      // songs from earlier rounds would be found again.
      const std::string key = "s" + std::to_string(round) + "_" + std::to_string(i);
      const bool score = next.has("high_score_" + key);
      const bool stars = next.has("high_score_star_" + key);
      // Both or neither: a score without its stars would mean that the two were written in
      // separate steps.
      ASSERT_EQ(score, stars) << "after kill " << round << ", round end " << i;
      if (!score) break;
      EXPECT_EQ(next.get_int("high_score_star_" + key), 1 + i % 3);
    }
  }
}

// Two game processes on one data folder. Each waits for a byte on its pipe before going on, so
// the order is fixed: both read the store, the second scores high and saves, then the first
// scores low and saves.
TEST_F(GameStaticTest, TwoProcessesOnOneDataFolderKeepTheHigherBestAndTheSecondIsToldSo) {
  TempFolder folder;
  const engine::Files saved = engine::files();
  // Set before the forks, so both children inherit the temporary data folder and open the same
  // store.
  engine::files() = engine::Files(folder.path(), "");
  // The parent's ends of the two pipes to one child. A byte on go releases the child, and a byte
  // on ready reports its progress.
  struct Child {
    pid_t pid = -1;
    int go = -1;     // parent writes: go on
    int ready = -1;  // child writes: done with the step
  };
  auto start = [](int score) {
    int go[2], ready[2];
    EXPECT_EQ(::pipe(go), 0);
    EXPECT_EQ(::pipe(ready), 0);
    Child child;
    child.pid = fork();
    // The child leaves through _exit on each path, so it runs none of the parent's remaining test
    // code or exit handlers. Codes 2 and 3 tell at which point a pipe failed.
    if (child.pid == 0) {
      char byte = 0;
      engine::LogCapture capture;
      openGamePrefsInDataFolder();
      // The opening step reports whether the warning about another copy was logged: S if it was, A
      // if this process found itself alone.
      const char told = capture.has(LogLevel::WARNING, "another copy of the game") ? 'S' : 'A';
      // Reports first, then blocks until the parent answers. The store is open by now, so the
      // child goes on with whatever it read at that moment.
      if (::write(ready[1], &told, 1) != 1 || ::read(go[0], &byte, 1) != 1) _exit(2);
      GameStatic::saveRoundBest("neon_tide", score, 2);
      byte = 'D';
      if (::write(ready[1], &byte, 1) != 1) _exit(3);
      _exit(0);
    }
    // The parent keeps the writing end of go and the reading end of ready. Closing its copy of the
    // other ready end means a child that dies gives end of file, and step fails instead of waiting
    // forever.
    child.go = go[1];
    child.ready = ready[0];
    ::close(go[0]);
    ::close(ready[1]);
    return child;
  };
  auto step = [](const Child& child) {
    char byte = 0;
    EXPECT_EQ(::read(child.ready, &byte, 1), 1);
    return byte;
  };
  // The low scorer opens the store first and reports before the other is started, so it cannot
  // have seen the better score.
  const Child low = start(24);
  EXPECT_EQ(step(low), 'A');  // alone on the folder
  const Child high = start(158);
  EXPECT_EQ(step(high), 'S');  // told that another copy shares it
  // The high scorer saves and confirms before the low one is released. The low one then offers 24
  // on top of an outdated view, which is the order that could lose the 158.
  ASSERT_EQ(::write(high.go, "g", 1), 1);
  EXPECT_EQ(step(high), 'D');
  ASSERT_EQ(::write(low.go, "g", 1), 1);
  EXPECT_EQ(step(low), 'D');
  for (const Child& child : {low, high}) {
    int status = 0;
    // Both must have ended before the file is read. Exit code 0 shows that each child got through
    // all its steps.
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(child.go);
    ::close(child.ready);
  }
  engine::files() = saved;
  engine::Prefs next;
  ASSERT_TRUE(next.open(folder.path() + "/" + GAME_PREFS_FILE));
  // The later save of 24 did not replace the 158 that the other process had stored.
  EXPECT_EQ(next.get_int("high_score_neon_tide"), 158);
}

}  // namespace
