/*
 * Tests how ListSongController picks, orders and numbers the rows of the song list, using a fake
 * in place of the control on screen. The fixture wires a list to a search field and a FakeView;
 * tests load a kind of songs or run a search, then read listSongs, CellAt and the calls the fake
 * recorded. Locks, favourites and server lists are stored through GameStatic before the load that
 * is meant to see them. The catalogue and the new-song ids are static members of the controller,
 * so they are not tied to one list object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/DataFileStore.h"
#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/text_input.h"
#include "menus/ListSongController.h"
#include "menus/MenuTexts.h"
#include "menus/MenuWorld.h"

using menutest::MenuWorld;

namespace {

// Records what the list asks of the control on screen; shows rows [first, last].
class FakeView : public SongListView {
 public:
  // The visible window is plain data that a test moves by hand. Jumps and scrolls are recorded but
  // do not change it, so a test about scroll position has to set both ends itself.
  int first = 0, last = 2;
  int reloads = 0, refreshes = 0;
  std::vector<int> jumps;
  std::vector<int> scrolls;
  void ReloadData() override { ++reloads; }
  void RefreshCells() override { ++refreshes; }
  void JumpToDataIndex(int index) override { jumps.push_back(index); }
  void ScrollToDataIndex(int index, float) override { scrolls.push_back(index); }
  int FirstVisibleIndex() const override { return first; }
  int LastVisibleIndex() const override { return last; }
};

struct ListTest : ::testing::Test {
  void SetUp() override {
    hub = world.MakeHub();
    // Static, so ids left by an earlier test would still be here.
    ListSongController::newSongIds.clear();
    engine::Node* node = engine::create_node("ListSong");
    engine::Node* field = node->create_child("Search");
    search = field->add_component<engine::TextInput>();
    list = node->add_component<ListSongController>();
    // The field and the view are both attached before the first frame runs, so whatever the list
    // does in that frame already finds them.
    list->searchInputField = engine::Handle<engine::TextInput>(search);
    view = engine::create_node("View")->add_component<FakeView>();
    list->scroller = engine::Handle<SongListView>(view);
    world.frames(1);
  }
  static std::vector<std::string> ids(const SongList& songs) {
    std::vector<std::string> out;
    // A null record becomes a readable entry, so a wrong list shows up as a failed comparison and
    // not as a crash.
    for (const auto& s : songs) out.push_back(s ? s->id : "(null)");
    return out;
  }
  std::vector<std::string> rows() const { return ids(list->listSongs); }

  MenuWorld world;
  FakeView* view = nullptr;
  GameStatic* hub = nullptr;
  ListSongController* list = nullptr;
  engine::TextInput* search = nullptr;
};

/* ALL SONGS */

TEST_F(ListTest, AFreshCatalogueShowsTheTutorialTheNoticeAndSixLockedSongsAtOneAdvert) {
  list->loadListSong(ListSongController::ALL_SONGS, true);
  // Seven songs and one notice make eight rows. The notice stands between the tutorial, which is
  // open from the start, and the first locked song.
  ASSERT_EQ(rows(), (std::vector<std::string>{"tutorial", "text_notice", "sunrise_drive", "paper_lanterns", "neon_tide",
                                              "harbor_lights", "clockwork_heart", "midnight_market"}));
  EXPECT_EQ(list->noticeIndex, 1);
  EXPECT_EQ(list->RowHeight(1), ListSongController::NOTICE_HEIGHT);
  EXPECT_EQ(list->RowHeight(0), ListSongController::ROW_HEIGHT);
  const auto tutorial = list->CellAt(0);
  EXPECT_TRUE(tutorial.unlocked);
  EXPECT_EQ(tutorial.label, "1");
  EXPECT_TRUE(list->CellAt(1).notice);
  // Labels count songs, not rows: the tutorial at index 0 is "1", the notice at index 1 is
  // skipped, and the song at index 2 is "2".
  std::vector<std::string> labels;
  for (int i = 2; i < list->RowCount(); ++i) {
    const auto cell = list->CellAt(i);
    EXPECT_FALSE(cell.unlocked) << cell.song->id;
    EXPECT_EQ(cell.adsRemaining, 1) << cell.song->id << ": the first unlock costs one advert";
    EXPECT_EQ(cell.totalAds, 1);
    labels.push_back(cell.label);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"2", "3", "4", "5", "6", "7"})) << "the notice row takes no number";
  EXPECT_EQ(list->currentTab, ListSongController::ALL_SONGS);
  EXPECT_EQ(view->reloads, 1);
  EXPECT_EQ(view->jumps, std::vector<int>{0}) << "nothing past the first lock to scroll to";
}

TEST_F(ListTest, WithEverySongUnlockedThereIsNoNoticeRow) {
  list->unlockAllSong();
  EXPECT_EQ(list->noticeIndex, ListSongController::NO_NOTICE);
  // Eight rows less the notice. With no notice in between, the label is the index plus one on
  // every row.
  ASSERT_EQ(list->RowCount(), 7);
  for (int i = 0; i < list->RowCount(); ++i) {
    EXPECT_EQ(list->RowHeight(i), ListSongController::ROW_HEIGHT);
    EXPECT_EQ(list->CellAt(i).label, std::to_string(i + 1));
    EXPECT_TRUE(list->CellAt(i).unlocked);
  }
}

TEST_F(ListTest, TheNoticeFollowsTheFirstSongNotYetEarnedAndTheListScrollsNearIt) {
  // The tutorial and these three fill indexes 0 to 3, so the notice goes to 4 and harbor_lights
  // moves to 5. Its label is still "5", because before the notice a label is index plus one and
  // after it the label equals the index.
  for (const char* id : {"sunrise_drive", "paper_lanterns", "neon_tide"}) GameStatic::setSongStatus(id, 1);
  list->loadListSong(ListSongController::ALL_SONGS, true);
  EXPECT_EQ(list->noticeIndex, 4);
  EXPECT_EQ(list->listSongs[4]->id, "text_notice");
  EXPECT_EQ(list->CellAt(3).label, "4");
  EXPECT_EQ(list->CellAt(5).label, "5");
  EXPECT_EQ(view->scrolls, std::vector<int>{1}) << "first lock at 4: scrolled to 4 - 1 - 2";
}

/* SEARCH */

TEST_F(ListTest, SearchMatchesTitlesThenSingersWithoutDiacriticsOrCase) {
  struct Case {
    const char* text;
    std::vector<std::string> found;
  };
  // Title matches come before singer matches, each group in catalogue order. For "m",
  // midnight_market is last in the catalogue but matches by title and so leads; tutorial follows
  // through its singer, Miss Metro. "LIÔ" and "lio" give the same rows because case and accents
  // are both folded.
  const std::vector<Case> cases{
      {"lio", {"sunrise_drive", "neon_tide", "midnight_market"}},
      {"LIÔ", {"sunrise_drive", "neon_tide", "midnight_market"}},
      {"Mài Thư", {"paper_lanterns", "midnight_market"}},
      {"heart", {"clockwork_heart"}},
      // "Midnight Market" matches by its title, and is listed once, among the titles.
      {"m", {"midnight_market", "tutorial", "paper_lanterns"}},
      {"zzz", {}},
  };
  for (const Case& c : cases) {
    list->onToggleSearchBySongName();  // each case from the whole catalogue
    search->set_text(c.text);
    list->searchSong();
    EXPECT_EQ(rows(), c.found) << c.text;
  }
}

TEST_F(ListTest, AfterASearchTheFieldHasTheFocusForTheNextQuery) {
  search->set_text("lio");
  search->unfocus();  // the press on Search takes the focus away
  list->searchSong();
  // The field lost the focus just before the search, so it can only have it now because searchSong
  // gave it back.
  EXPECT_TRUE(search->is_focused());
  EXPECT_EQ(rows(), (std::vector<std::string>{"sunrise_drive", "neon_tide", "midnight_market"}));
}

TEST_F(ListTest, ASearchThatFindsNothingShowsTheInformTextUntilTheFieldIsCleared) {
  engine::Node* inform = engine::create_node("Inform");
  list->informText = engine::Handle<engine::Node>(inform);
  // This load sets the current tab, which is what clearing the field goes back to later. Without
  // it the tab would be 0 and the cleared field would list nothing.
  list->loadListSong(ListSongController::ALL_SONGS, false);
  search->set_text("no such song");
  list->searchSong();
  EXPECT_TRUE(list->listSongs.empty());
  EXPECT_TRUE(inform->active_self());
  EXPECT_EQ(list->currentTab, ListSongController::ALL_SONGS) << "a search is never the current tab";
  search->set_text("");
  // With an empty field the change handler reloads the current kind and hides the inform text;
  // with text in the field it does not search.
  list->searchSongValueChange();
  EXPECT_FALSE(inform->active_self());
  EXPECT_EQ(list->RowCount(), 8) << "the current kind again";
}

TEST_F(ListTest, TypingDoesNotSearchAndAnEmptyFieldBeforeAnyKindShowsNothing) {
  search->set_text("lio");
  list->searchSongValueChange();
  EXPECT_TRUE(list->listSongs.empty());
  // An empty query asks for the current kind again. No kind has been loaded in this test, so there
  // is nothing to return to.
  search->set_text("");
  list->searchSong();
  EXPECT_TRUE(list->listSongs.empty()) << "current tab 0 is no kind";
}

TEST_F(ListTest, ALongerSearchNarrowsThePreviousResultAndAnotherOneStartsAgain) {
  search->set_text("Lio");
  list->searchSong();
  ASSERT_EQ(list->RowCount(), 3);
  // A song that arrives after the first search is not in its result, so "Lion" cannot find it...
  auto lion = std::make_shared<Song>("lion_song", "", "Lion Heart", "Someone", false, true, false, true);
  // Goes straight into the shared catalogue. The rows already found by "Lio" are a separate list
  // and do not gain it.
  ListSongController::allSongs.push_back(lion);
  // "Lion" contains the previous query "Lio", so just the three rows of that result are searched,
  // and none of them matches.
  search->set_text("Lion");
  list->searchSong();
  EXPECT_TRUE(list->listSongs.empty());
  // ...while a text that does not contain the previous one searches the whole catalogue.
  search->set_text("Heart");
  list->searchSong();
  // "Heart" does not contain "Lion", so the search starts from the whole catalogue. The added song
  // comes second because it was appended at the end.
  EXPECT_EQ(rows(), (std::vector<std::string>{"clockwork_heart", "lion_song"}));
}

TEST_F(ListTest, LowerAsciiLeavesOtherLettersBytesAlone) {
  // In UTF-8 every byte of a non-ASCII letter is 0x80 or above, so changing A to Z alone cannot
  // damage one. Lowering byte by byte under a locale could alter those bytes and break the letter.
  EXPECT_EQ(ListSongController::LowerAscii("AbC Ж Ĳ Ÿ"), "abc Ж Ĳ Ÿ");
  // A letter the diacritic table does not know still matches itself, whatever the locale does.
  auto song = std::make_shared<Song>("cyr", "", "ЖАР", "Ÿves", false, true, false, true);
  ListSongController::allSongs.push_back(song);
  search->set_text("ЖАР");
  list->searchSong();
  EXPECT_EQ(rows(), std::vector<std::string>{"cyr"});
}

/* FAVOURITES, ONLINE, NEW */

TEST_F(ListTest, FavouritesListTheStoredFavouritesInCatalogueOrder) {
  // Stored in the reverse of catalogue order on purpose, so the expected rows show that the order
  // comes from the catalogue. The list has no notice row, although neon_tide is not unlocked.
  GameStatic::setFavoriteSong("neon_tide", 1);
  GameStatic::setFavoriteSong("tutorial", 1);
  list->loadListSong(ListSongController::FAVOURITE_SONGS, true);
  EXPECT_EQ(rows(), (std::vector<std::string>{"tutorial", "neon_tide"}));
  EXPECT_EQ(list->currentTab, ListSongController::FAVOURITE_SONGS);
}

TEST_F(ListTest, TheOnlineKindWarnsOnEveryLoadAndShowsTheStoredOnlineSongs) {
  // Loaded twice because this warning repeats on each load, unlike the new-songs toast, which is
  // shown once per flag.
  list->loadListSong(ListSongController::YOUTUBE_SONGS, true);
  list->loadListSong(ListSongController::YOUTUBE_SONGS, true);
  // Nothing stored: the built-in list's online songs, which the game ships no files of.
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->listSongs[0]->id, "glow_runner");
  EXPECT_EQ(list->listSongs[1]->id, "night_ferry");
  for (const auto& song : list->listSongs) {
    EXPECT_TRUE(song->IsOnline);
    EXPECT_FALSE(engine::files().asset_exists("Level/" + song->id + ".json")) << song->id;
  }
  EXPECT_TRUE(list->CellAt(0).unlocked);
  EXPECT_EQ(list->CellAt(1).totalAds, 2);
  int warnings = 0;
  // The comparison adds 1 for each matching toast, so other messages would not disturb the count.
  for (const auto& text : MenuToasts()) warnings += text == menu_texts::TOAST_ONLINE;
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(list->currentTab, ListSongController::YOUTUBE_SONGS);
}

TEST_F(ListTest, OnlineSongsAreFreeAtCostZeroAndCountTheirOwnAdverts) {
  DataFileStore::SongRecords stored(2);
  stored[0] = Song("free_song", "", "Free", "Band", false, true, false, true);
  stored[1] = Song("paid_song", "", "Paid", "Band", false, true, false, true);
  // free_song keeps the cost its constructor gives it and shows as unlocked. paid_song costs two
  // adverts and one is counted as watched below, so one remains of two.
  stored[1].costAds = 2;
  ASSERT_TRUE(DataFileStore::getInstance().save(stored, ListSongController::ONLINE_LIST_NAME));
  GameStatic::setNumberAdsOfSong("paid_song", 1);
  // A second controller is created after the save, so the stored list exists before its first
  // frame. The fixture's own list had already run a frame.
  auto* fresh = engine::create_node("ListSong2")->add_component<ListSongController>();
  world.frames(1);
  fresh->loadListSong(ListSongController::YOUTUBE_SONGS, false);
  ASSERT_EQ(fresh->RowCount(), 2);
  EXPECT_TRUE(fresh->CellAt(0).unlocked);
  EXPECT_FALSE(fresh->CellAt(1).unlocked);
  EXPECT_EQ(fresh->CellAt(1).adsRemaining, 1);
  EXPECT_EQ(fresh->CellAt(1).totalAds, 2);
}

TEST_F(ListTest, TheNewKindIsEmptyUntilTheServersListIsStoredAndSkipsIdsWithoutSongs) {
  list->loadListSong(ListSongController::NEWS_SONGS, false);
  EXPECT_TRUE(list->listSongs.empty());
  // neon_tide is placed before tutorial, the reverse of the catalogue, and the rows keep that
  // order: this kind follows the server's list. An id without a song is passed over and leaves no
  // gap.
  ASSERT_TRUE(GameStatic::SetListNewSongsFromServer({"neon_tide", "not_here", "tutorial"}));
  list->loadListSong(ListSongController::NEWS_SONGS, false);
  EXPECT_EQ(rows(), (std::vector<std::string>{"neon_tide", "tutorial"}));
}

TEST_F(ListTest, TheBuiltInNewSongsAreNamedByIdsOfOurCatalogue) {
  // GetSongIndex gives -1 for an unknown id, so a misspelt entry in the built-in list fails here
  // and is named in the message.
  for (const auto& id : ListSongController::listNewsSongIds()) EXPECT_GE(ListSongController::GetSongIndex(id), 0) << id;
  EXPECT_EQ(ListSongController::listNewsSongIds().size(), 6u);
}

TEST_F(ListTest, TheBackendCatalogueFallsBackToTheBuiltInIdsAndTheBuiltInNewSongs) {
  // The call also fills newSongIds, which SetUp emptied. With no server list stored, both the
  // catalogue and the new songs come from the built-in ids.
  const SongList& songs = ListSongController::listSongsFromData2();
  EXPECT_EQ(songs.size(), 7u);
  EXPECT_EQ(ListSongController::newSongIds, ListSongController::listNewsSongIds());
}

TEST_F(ListTest, OnceTheServersListsAreStoredAllAndNewShowItsSongsInItsOrder) {
  engine::LogCapture logs;
  // Server records are stored as JSON text under their id. This one is complete; the next lacks
  // its title and must be left out with an error in the log.
  GameStatic::setSongInfo("copper_sky",
                          R"({"song_id":"copper_sky","song_name":"Copper Sky","singer_name":"Ruth Ember",)"
                          R"("has_song_data":true})");
  GameStatic::setSongInfo("no_title", R"({"song_id":"no_title","singer_name":"Someone"})");
  // Five ids give three songs: two built-in ones and copper_sky. no_title is dropped for its
  // missing title and gone because no record of it is stored.
  ASSERT_TRUE(GameStatic::SetListAllSongsFromServer({"paper_lanterns", "copper_sky", "no_title", "gone", "tutorial"}));
  ASSERT_TRUE(GameStatic::SetListNewSongsFromServer({"copper_sky", "no_title"}));
  // The first load after the answer came in, as the main menu's is when the screen starts.
  list->loadListSong(ListSongController::ALL_SONGS, false);
  // The notice again takes index 1, even though the first row is now paper_lanterns and not the
  // tutorial. copper_sky at index 2 is therefore labelled "2".
  ASSERT_EQ(rows(), (std::vector<std::string>{"paper_lanterns", "text_notice", "copper_sky", "tutorial"}));
  const auto server = list->CellAt(2);
  EXPECT_EQ(server.song->songName, "Copper Sky");
  EXPECT_TRUE(server.song->hasSongData);
  EXPECT_FALSE(server.song->IsOnline);
  EXPECT_FALSE(server.unlocked) << "a server song follows the lock rules";
  EXPECT_EQ(server.label, "2");
  // The built-in record is the one listed, not a copy.
  EXPECT_EQ(list->listSongs[0], list->getSongByID("paper_lanterns"));
  EXPECT_EQ(list->getSongByID("copper_sky"), server.song);
  EXPECT_TRUE(logs.has(engine::LogLevel::ERROR, "no_title has no \"song_name\""));
  EXPECT_TRUE(logs.has(engine::LogLevel::WARNING, "no record of it is stored"));

  list->loadListSong(ListSongController::NEWS_SONGS, false);
  // no_title was in the stored new songs as well and is dropped here too.
  EXPECT_EQ(rows(), std::vector<std::string>{"copper_sky"});
  // A search finds the server's song too.
  search->set_text("Ruth");
  list->searchSong();
  EXPECT_EQ(rows(), std::vector<std::string>{"copper_sky"});

  // A newer answer is seen by the next load, with or without the flag.
  ASSERT_TRUE(GameStatic::SetListAllSongsFromServer({"copper_sky"}));
  search->set_text("");
  list->loadListSong(ListSongController::ALL_SONGS, false);
  // The earlier server list is replaced, not added to, and a list of one song has no notice row.
  EXPECT_EQ(rows(), std::vector<std::string>{"copper_sky"});
}

/* THE NEW-SONGS FLAG AND THE SCROLL POSITION */

TEST_F(ListTest, TheNewSongsFlagShowsItsToastOnceOnAllSongsAndIsDroppedElsewhere) {
  // Loading any other kind first uses the flag up without a toast, so it has to be set again for
  // the second half of the test.
  GameStatic::SetRecentAddNewSongsFlag(1);
  list->loadListSong(ListSongController::FAVOURITE_SONGS, false);
  EXPECT_FALSE(GamePrefs().has(GameStatic::KEY_RECENT_ADD_NEW_SONGS));
  EXPECT_TRUE(MenuToasts().empty());
  GameStatic::SetRecentAddNewSongsFlag(1);
  list->loadListSong(ListSongController::ALL_SONGS, true);
  list->loadListSong(ListSongController::ALL_SONGS, true);
  // Two loads but one toast: the first load clears the flag, so the second finds nothing to
  // announce.
  EXPECT_EQ(MenuToasts(), std::vector<std::string>{menu_texts::TOAST_NEW_SONGS});
}

TEST_F(ListTest, ReloadDataPutsBackTheRowThePlayerLeftEvenWhenItIsOffScreen) {
  list->loadListSong(ListSongController::ALL_SONGS, false);
  struct Case {
    int leftAt;  ///< first visible row when the list went inactive
    int jump;    ///< where reloadData puts the list
  };
  // The jump goes one row past the row that was first on screen, but no further than the last row.
  // With eight rows, 5 gives 6, 6 gives 7, and 40 is held at 7.
  for (const Case c : {Case{0, 1}, Case{5, 6}, Case{6, 7}, Case{40, 7}}) {
    view->first = c.leftAt;
    view->last = c.leftAt + 2;
    // Going inactive is the moment when the list stores its first visible row, so the window has
    // to be set before this.
    list->node()->set_active(false);
    EXPECT_EQ(list->lastStartDataIndex, c.leftAt);
    list->node()->set_active(true);
    view->first = 0;  // the reload itself shows the top first
    view->last = 2;
    view->jumps.clear();
    list->reloadData();
    ASSERT_FALSE(view->jumps.empty());
    // Only the last jump is checked, since the reload may move the list to the top before the
    // stored row is put back.
    EXPECT_EQ(view->jumps.back(), c.jump) << c.leftAt;
  }
}

/* LOOKUPS */

TEST_F(ListTest, LookupsByIdAndNeighbours) {
  EXPECT_EQ(list->getSongByID("neon_tide")->songName, "Neon Tide");
  EXPECT_EQ(list->getSongByID("nope"), nullptr);
  // The list does not wrap round: past either end there is no song, and the stars of a next song
  // that does not exist count as 0.
  EXPECT_EQ(list->getNextSong("midnight_market"), nullptr);
  EXPECT_EQ(list->getPreviousSong("tutorial"), nullptr);
  EXPECT_EQ(list->getNextSong("tutorial")->id, "sunrise_drive");
  EXPECT_EQ(list->getStarOfNextSong("midnight_market"), 0);
  GameStatic::saveHighScoreStar("sunrise_drive", 2);
  EXPECT_EQ(list->getStarOfNextSong("tutorial"), 2);
  EXPECT_EQ(ListSongController::GetSongIndex("nope"), -1);
  // The value is one less than the index of the first locked song. While sunrise_drive at index 1
  // is locked it is 0; once that is unlocked, paper_lanterns at index 2 is the first lock and it
  // becomes 1.
  EXPECT_EQ(list->getFirstSongLock(), 0);
  GameStatic::setSongStatus("sunrise_drive", 1);
  EXPECT_EQ(list->getFirstSongLock(), 1);
}

TEST_F(ListTest, UnlockAllWithoutACatalogueIsALoggedErrorAndChangesNothing) {
  engine::LogCapture log;
  auto* bare = engine::create_node("Bare")->add_component<ListSongController>();
  // Both the list's own catalogue and the hub's are cleared, so neither can supply the songs.
  bare->songData = nullptr;
  hub->songData = nullptr;
  bare->unlockAllSong();
  EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "Song Data is null"));
  EXPECT_FALSE(GameStatic::isSongUnlock("neon_tide"));
}

}  // namespace
