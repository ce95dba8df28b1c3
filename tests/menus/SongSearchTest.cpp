// The catalogue search on a generated catalogue of 10,000 songs against a plain implementation of
// the same rules: titles before singers, each in pool order, accent-free and ASCII case-free, no
// song twice, and a text that contains the previous one searching only the previous result.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "core/StringUtils.h"
#include "engine/scene/node.h"
#include "menus/ListSongController.h"
#include "menus/MenuWorld.h"
#include "tests/support/generated_catalogue.h"

using menutest::MenuWorld;

namespace {

// The rules written out as plainly as they read, with lowered copies made on every search.
struct PlainSearch {
  SongList searched;
  std::string last;
  SongList run(const SongList& all, const std::string& text) {
    const std::string query = StringUtils::ConvertStringToUnUnicode(text);
    const std::string needle = ListSongController::LowerAscii(query);
    const SongList pool = !last.empty() && query.find(last) != std::string::npos ? searched : all;
    SongList result;
    std::unordered_set<const Song*> listed;
    for (const auto& song : pool)
      if (ListSongController::LowerAscii(song->songNameUnicode).find(needle) != std::string::npos &&
          listed.insert(song.get()).second)
        result.push_back(song);
    for (const auto& song : pool)
      if (!listed.count(song.get()) &&
          ListSongController::LowerAscii(song->singerUnicode).find(needle) != std::string::npos) {
        listed.insert(song.get());
        result.push_back(song);
      }
    searched = result;
    last = query;
    return result;
  }
};

std::vector<std::string> ids(const SongList& songs) {
  std::vector<std::string> out;
  out.reserve(songs.size());
  for (const auto& s : songs) out.push_back(s->id);
  return out;
}

struct SongSearchTest : ::testing::Test {
  void SetUp() override {
    list = engine::create_node("List")->add_component<ListSongController>();
    world.frames(1);
    catalogue = catalogue_gen::Make(10000);
    // The same records twice in the catalogue, as a server list naming a song twice makes it.
    catalogue.push_back(catalogue[17]);
    catalogue.push_back(catalogue[4242]);
    ListSongController::allSongs = catalogue;
  }
  void TearDown() override { ListSongController::allSongs.clear(); }
  MenuWorld world;
  ListSongController* list = nullptr;
  SongList catalogue;
};

TEST_F(SongSearchTest, EverySearchOfAWalkEqualsThePlainRules) {
  // Texts that grow (narrowed), shrink and change (the whole catalogue again), in capitals and with
  // or without accents, by title, by singer, by both, and matching nothing or everything.
  const std::vector<std::string> walk{
      "l",     "li",    "lio",     "lion",  "LION H", "heart", "Mai",  "Mài thư",  "MAI THU 1", "dem",
      "Đêm s", "sao 4", "sao",     "a",     "an",     "ang",   "nắng", "nang mu",  "zzz",       "zzzz",
      "9",     "99",    "996",     "light", "ánh li", "ANH",   "o",    "ơ",        "work",      "clock work",
      " ",     "e n",   "trang k", "",      "x",      "xanh",  "biển", "BIEN XAN", "gio dong",  "gió đông 3"};
  PlainSearch plain;
  for (const std::string& text : walk) {
    const SongList found = list->searchSongs(text);
    const SongList expected = plain.run(catalogue, text);
    ASSERT_EQ(ids(found), ids(expected)) << "\"" << text << "\"";
  }
}

TEST_F(SongSearchTest, ASongHeldTwiceIsListedOnceAtItsFirstPlace) {
  const std::string title = catalogue[17]->songName;
  const SongList found = list->searchSongs(title);
  int times = 0;
  for (const auto& s : found) times += s == catalogue[17];
  EXPECT_EQ(times, 1);
  EXPECT_EQ(ids(found), ids(PlainSearch().run(catalogue, title)));
}

TEST_F(SongSearchTest, ACatalogueChangedBetweenSearchesIsSearchedAsItIsNow) {
  list->searchSongs("heart");
  // Records replaced, added and dropped: a new search finds the catalogue as it is now.
  SongList changed(catalogue.begin() + 5000, catalogue.end());
  auto fresh = std::make_shared<Song>("fresh", "", "Trái tim mới", "Ca sĩ", false, true, false, true);
  changed.insert(changed.begin() + 10, fresh);
  ListSongController::allSongs = changed;
  list->onToggleSearchBySinger();
  EXPECT_EQ(ids(list->searchSongs("TRAI TIM")), std::vector<std::string>{"fresh"});
  list->onToggleSearchBySinger();
  EXPECT_EQ(ids(list->searchSongs("heart")), ids(PlainSearch().run(changed, "heart")));
}

}  // namespace
