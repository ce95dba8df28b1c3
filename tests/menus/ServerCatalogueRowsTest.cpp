// The catalogue screen's lists on a stored server catalogue of a few thousand generated songs,
// against a plain implementation of the same rules that reads the store afresh for every list:
// "All" (with its notice row), "New", "Favourites", a search, and each row's lock state, before
// and after the stored states and the stored catalogue change.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/StringUtils.h"
#include "engine/scene/node.h"
#include "engine/ui/text_input.h"
#include "menus/ListSongController.h"
#include "menus/MenuWorld.h"
#include "tests/support/generated_catalogue.h"

using menutest::MenuWorld;

namespace {

constexpr int SONGS = 3000;

std::string rowOf(const std::shared_ptr<Song>& song) {
  if (!song) return "(null)";
  // (The record's own unlock flag is what the store said when the record was read; each row's lock
  // as shown is checked on the cells.)
  return song->id + "|" + song->songName + "|" + song->singer + "|" + (song->IsOnline ? "online" : "local") + "|" +
         (song->hasSongData ? "chart" : "nochart");
}

std::vector<std::string> rowsOf(const SongList& songs) {
  std::vector<std::string> out;
  out.reserve(songs.size());
  for (const auto& song : songs) out.push_back(rowOf(song));
  return out;
}

// The rules written out as plainly as they read, every stored value read when it is needed.
struct Plain {
  const SongList& builtIn;

  std::shared_ptr<Song> find(const SongList& songs, const std::string& id) const {
    for (const auto& song : songs)
      if (song && song->id == id) return song;
    return nullptr;
  }

  SongList catalogue() const {
    SongList songs;
    for (const std::string& id : GameStatic::GetListAllSongsFromServer().value_or(std::vector<std::string>{})) {
      if (auto song = find(builtIn, id)) {
        songs.push_back(song);
        continue;
      }
      const std::string text = GamePrefs().get_string(GameStatic::PREFIX_SONG_INFO + id);
      const auto record = nlohmann::json::parse(text, nullptr, false);
      if (text.empty() || !record.is_object()) continue;
      auto textOf = [&record](const char* key) {
        const auto it = record.find(key);
        return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
      };
      auto flagOf = [&record](const char* key) {
        const auto it = record.find(key);
        return it != record.end() && it->is_boolean() && it->get<bool>();
      };
      if (textOf("song_name").empty()) continue;
      songs.push_back(std::make_shared<Song>(id, id, textOf("song_name"), textOf("singer_name"),
                                             GameStatic::isSongUnlock(id), flagOf("is_online_song"),
                                             flagOf("has_song_data"), true));
    }
    return songs;
  }

  std::vector<std::string> all(const SongList& songs) const {
    std::vector<std::string> rows;
    bool notice = false;
    for (size_t i = 0; i < songs.size(); ++i) {
      const std::string& id = songs[i]->id;
      if (i >= 1 && !notice && !GameStatic::isSongUnlock(id) &&
          GameConstants::ADS_TO_UNLOCK_SONG - GameStatic::getNumberAdsOfSong(id) > 0 &&
          GameStatic::getHighScoreStar(id) < GameConstants::STARS_TO_UNLOCK_SONG &&
          GameStatic::getHighScoreStar(songs[i - 1]->id) < GameConstants::STARS_TO_UNLOCK_SONG) {
        notice = true;
        rows.push_back(ListSongController::NOTICE_ID);
      }
      rows.push_back(rowOf(songs[i]));
    }
    return rows;
  }

  std::vector<std::string> fresh(const SongList& songs) const {
    SongList rows;
    for (const std::string& id : GameStatic::GetListNewSongsFromServer().value_or(std::vector<std::string>{}))
      if (auto song = find(songs, id)) rows.push_back(song);
      else if (auto own = find(builtIn, id)) rows.push_back(own);
    return rowsOf(rows);
  }

  std::vector<std::string> favourites(const SongList& all) const {
    SongList rows;
    std::unordered_set<const Song*> listed;
    for (const auto& song : all)
      if (GameStatic::isFavoriteSong(song->id) && listed.insert(song.get()).second) rows.push_back(song);
    return rowsOf(rows);
  }

  std::vector<std::string> search(const SongList& all, const std::string& text) const {
    const std::string needle = ListSongController::LowerAscii(StringUtils::ConvertStringToUnUnicode(text));
    SongList rows;
    std::unordered_set<const Song*> listed;
    for (const auto& song : all)
      if (ListSongController::LowerAscii(song->songNameUnicode).find(needle) != std::string::npos &&
          listed.insert(song.get()).second)
        rows.push_back(song);
    for (const auto& song : all)
      if (!listed.count(song.get()) &&
          ListSongController::LowerAscii(song->singerUnicode).find(needle) != std::string::npos) {
        listed.insert(song.get());
        rows.push_back(song);
      }
    return rowsOf(rows);
  }
};

struct ServerCatalogueRowsTest : ::testing::Test {
  void SetUp() override {
    hub = world.MakeHub();
    engine::Node* node = engine::create_node("ListSong");
    search = node->create_child("Search")->add_component<engine::TextInput>();
    list = node->add_component<ListSongController>();
    list->searchInputField = engine::Handle<engine::TextInput>(search);
    storeCatalogue(0);
    world.frames(1);
  }

  // The stored answer: generated songs with some of ours among them, an id named twice, one
  // without a stored record, one without a title, and records the plain reading reads the long way.
  void storeCatalogue(int shift) {
    const SongList made = catalogue_gen::Make(SONGS + shift);
    std::vector<std::string> ids, fresh;
    engine::Prefs::Group group(GamePrefs());
    for (int i = shift; i < SONGS + shift; ++i) {
      const std::string id = "srv_" + std::to_string(i);
      nlohmann::json record{{"song_id", id},
                            {"song_name", made[static_cast<size_t>(i)]->songName},
                            {"singer_name", made[static_cast<size_t>(i)]->singer},
                            {"is_online_song", i % 11 == 0},
                            {"has_song_data", i % 3 == 0}};
      if (i % 97 == 0) record["extra"] = nlohmann::json::array({1, 2});  // not a plain record
      if (i % 89 == 0) record["singer_name"] = nullptr;
      if (i % 83 == 0) record.erase("song_name");
      std::string text = record.dump();
      if (i % 79 == 0) text = record.dump(-1, ' ', true);  // escapes
      GamePrefs().set_string(GameStatic::PREFIX_SONG_INFO + id, text);
      ids.push_back(id);
      if (i % 4 == 1) fresh.push_back(id);
      if (i == shift + 10) ids.push_back("tutorial");
      if (i == shift + 20) ids.push_back("neon_tide");
      if (i == shift + 30) ids.push_back("srv_" + std::to_string(shift + 5));  // named twice
      if (i == shift + 40) ids.push_back("never_stored");
    }
    fresh.insert(fresh.begin() + 3, "neon_tide");
    fresh.push_back("never_stored");
    ASSERT_TRUE(GameStatic::SetListAllSongsFromServer(ids));
    ASSERT_TRUE(GameStatic::SetListNewSongsFromServer(fresh));
  }

  // The first half of the songs played open (and some starred), favourites and watched adverts.
  void storeStates(int salt) {
    engine::Prefs::Group group(GamePrefs());
    for (int i = 0; i < SONGS; ++i) {
      const std::string id = "srv_" + std::to_string(i);
      if (i < SONGS / 2 && (i + salt) % 13 != 0) GamePrefs().set_int(GameStatic::PREFIX_UNLOCK_SONG + id, 1);
      if ((i + salt) % 7 == 0) GamePrefs().set_int(GameStatic::PREFIX_FAVORITE_SONG + id, 1);
      if ((i + salt) % 5 == 0) GamePrefs().set_int(GameStatic::PREFIX_ADS_SONG + id, 1);
    }
  }

  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& song : list->listSongs)
      out.push_back(song && song->id == ListSongController::NOTICE_ID ? ListSongController::NOTICE_ID : rowOf(song));
    return out;
  }

  // Every list the screen shows equals the plain rules' now, and so does each row's lock.
  void expectTheSameRows(const std::string& when) {
    SCOPED_TRACE(when);
    const Plain plain{hub->songData->listSong};
    const SongList catalogue = plain.catalogue();
    SongList all = catalogue;
    all.insert(all.end(), ListSongController::listSongsYoutube.begin(), ListSongController::listSongsYoutube.end());

    list->loadListSong(ListSongController::ALL_SONGS, false);
    ASSERT_EQ(shown(), plain.all(catalogue));
    for (int i = 0; i < list->RowCount(); ++i) {
      const auto cell = list->CellAt(i);
      if (cell.notice) continue;
      const bool unlocked = (cell.song->IsOnline && cell.song->costAds == 0) || GameStatic::isSongUnlock(cell.song->id);
      ASSERT_EQ(cell.unlocked, unlocked) << cell.song->id;
      ASSERT_EQ(cell.favourite, GameStatic::isFavoriteSong(cell.song->id)) << cell.song->id;
    }
    list->loadListSong(ListSongController::NEWS_SONGS, false);
    EXPECT_EQ(shown(), plain.fresh(catalogue));
    list->loadListSong(ListSongController::FAVOURITE_SONGS, false);
    EXPECT_EQ(shown(), plain.favourites(all));
    for (const char* text : {"heart", "Mài thư", "lion", "zzz"}) {
      search->set_text(text);
      list->onToggleSearchBySongName();
      list->searchSong();
      EXPECT_EQ(shown(), plain.search(all, text)) << text;
    }
    search->set_text("");
  }

  MenuWorld world;
  GameStatic* hub = nullptr;
  ListSongController* list = nullptr;
  engine::TextInput* search = nullptr;
};

TEST_F(ServerCatalogueRowsTest, EveryListEqualsThePlainRulesAsTheStoredStateAndCatalogueChange) {
  storeStates(0);
  GameStatic::SetRecentAddNewSongsFlag(1);  // read again with these states
  expectTheSameRows("first read");
  for (const auto& song : ListSongController::listSongsFromData2()) {
    if (song->id.starts_with("srv_")) {
      ASSERT_EQ(song->unlock, GameStatic::isSongUnlock(song->id)) << song->id;
    }
  }
  // Read ahead over frames, as the game does, gives the same.
  ListSongController::PrepareCatalogue(std::chrono::microseconds(0));
  expectTheSameRows("read again");

  // Songs unlocked, favourites and adverts changed one by one, as the buttons change them.
  GameStatic::setSongStatus("srv_1500", 1);
  GameStatic::setFavoriteSong("srv_3", 1);
  GameStatic::setFavoriteSong("srv_7", 0);
  GameStatic::addNumberAdsOfSong("srv_1501");
  expectTheSameRows("after single changes");
  storeStates(3);
  expectTheSameRows("after many changes");

  // A newer answer stored: the lists follow it, read in shares over frames or at once.
  storeCatalogue(700);
  for (int i = 0; i < 3; ++i) ListSongController::PrepareCatalogue(std::chrono::microseconds(0));
  expectTheSameRows("a newer catalogue, partly read ahead");
  storeCatalogue(0);
  GameStatic::SetRecentAddNewSongsFlag(1);
  expectTheSameRows("the first catalogue again, with the new-songs flag");

  // Read over frames alone, however small each frame's share: it gets there, and it is the same.
  storeCatalogue(300);
  const std::vector<std::string> wanted = rowsOf(Plain{hub->songData->listSong}.catalogue());
  int frames = 0;
  while (rowsOf(ListSongController::catalogueSongs()) != wanted && frames < 1000) {
    ListSongController::PrepareCatalogue(std::chrono::microseconds(0));
    ++frames;
  }
  EXPECT_LT(frames, 1000) << "the read over frames never ended";
  expectTheSameRows("a newer catalogue read over frames alone");
}

}  // namespace
