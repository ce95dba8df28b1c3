/*
 * Drives the menu screens end to end: a test loads a real scene, calls the controllers or presses
 * buttons as a player would, steps frames by hand and then reads the scene name, widgets, stored
 * preferences or log. The fixture gives each test its own engine and an in-memory store, so a
 * scenario starts from a fresh install unless it seeds the store first. Preferences that steer a
 * screen are written before the call that reads them. State that outlives a scene or an engine,
 * such as advert networks, game constants and the audio instance, is put back by the test that
 * changes it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio/AudioManager2.h"
#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/LaunchCount.h"
#include "core/SongData.h"
#include "engine/core/engine.h"
#include "engine/fs/folder_lock.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_query.h"
#include "gameplay/GameScene.h"
#include "gameplay/LevelController.h"
#include "menus/HomeController.h"
#include "menus/ListSongController.h"
#include "menus/MainUI.h"
#include "menus/MenuScenes.h"
#include "menus/MenuTexts.h"
#include "menus/MenuWorld.h"
#include "menus/ModeSelectController.h"
#include "menus/SongRowsView.h"
#include "menus/SongUI.h"
#include "menus/SwapCharacterSelect.h"
#include "menus/Tutorial.h"
#include "menus/WeekSelect.h"
#include "services/AdsManager.h"
#include "services/SceneFlow.h"
#include "support/scripted_ad_network.h"
#include "ui/BackKeyRouter.h"
#include "ui/Toast.h"
#include "ui/ToastHolder.h"

using menutest::MenuWorld;

namespace {

struct ScreensTest : ::testing::Test {
  void SetUp() override {
    // Scenes are loaded by name in the test bodies, so the content has to be registered before the
    // first load.
    RegisterGameContent();
    RegisterMenuContent();
    // These two marks are static and survive a MenuWorld. They are cleared here and again in
    // TearDown, which gtest runs even when an ASSERT ends the body early, so one test's launch or
    // song start cannot block the next one's.
    HomeController::ForgetLaunch();
    SongUI::ForgetStart();
  }
  void TearDown() override {
    HomeController::ForgetLaunch();
    SongUI::ForgetStart();
  }
  // Swaps the scene at once and then steps frames, so components have started before the caller
  // looks for them. Three frames do for plain state; a check on geometry that must wait for a fade
  // or an entrance asks for more.
  void load(const char* scene, int frames = 3) {
    world.engine.tree().load_scene_now(scene);
    world.frames(frames);
  }
  std::string scene() { return world.engine.tree().scene_name(); }
  // As a member it is built before SetUp and destroyed after TearDown, so both run with a live
  // engine. Pointers into the tree are good only until the scene or this world goes.
  MenuWorld world;
};

TEST_F(ScreensTest, AFreshInstallEntersTheRoundOnceAndCountsOneLaunchForEveryVisitHome) {
  load(HOME_SCENE);
  EXPECT_EQ(GamePrefs().get_int(LaunchCount::KEY, 0), 1);
  auto* home = world.engine.tree().find_component<HomeController>();
  ASSERT_NE(home, nullptr);
  home->EnterGame();
  home->EnterGame();  // a second press changes nothing
  // Entering is not immediate: the scene changes some frames after the press. Seventy frames is
  // the wait used here wherever a menu choice should have led to its scene.
  world.frames(70);
  EXPECT_EQ(scene(), GAME_SCENE);
  load(HOME_SCENE);  // back from the tutorial's results
  EXPECT_EQ(GamePrefs().get_int(LaunchCount::KEY, 0), 1) << "a return home is no launch";
  // The stored count is still 1, just as it was when EnterGame led to the round, yet the answer is
  // now mode selection. The choice therefore cannot rest on the count alone.
  EXPECT_STREQ(HomeController::NextScene(), MODE_SELECT_SCENE);
}

TEST_F(ScreensTest, ALaterLaunchGoesToModeSelection) {
  // Stands for one earlier launch. The visit home raises it to 2, and EnterGame then goes past the
  // tutorial round.
  GamePrefs().set_int(LaunchCount::KEY, 1);
  load(HOME_SCENE);
  EXPECT_EQ(GamePrefs().get_int(LaunchCount::KEY, 0), 2);
  world.engine.tree().find_component<HomeController>()->EnterGame();
  world.frames(70);
  EXPECT_EQ(scene(), MODE_SELECT_SCENE);
}

TEST_F(ScreensTest, ASecondCopyOnTheSameDataFolderTellsThePlayerOnTheHomeScreenOnce) {
  // Another copy of the game holds the data folder when this one opens it.
  engine::FolderLock other;
  ASSERT_EQ(other.take(world.data()), engine::FolderLockState::TAKEN);
  {
    // The capture covers only the opening of the store, so the warning must come from there and
    // not from the scene load that follows.
    engine::LogCapture capture;
    // A folder held by another copy is no failure: the call still returns true, and the player
    // hears of it later on the home screen.
    ASSERT_TRUE(openGamePrefsInDataFolder());
    EXPECT_TRUE(capture.has(engine::LogLevel::WARNING, "another copy of the game"));
  }
  load(HOME_SCENE);
  // Counts the matching texts among the recorded toasts. The record is not emptied by a scene
  // load, so a repeated notice on the second visit would give 2.
  const auto told = [] {
    int count = 0;
    for (const std::string& text : MenuToasts()) count += text == menu_texts::TOAST_SHARED_DATA_FOLDER;
    return count;
  };
  EXPECT_EQ(told(), 1);
  ASSERT_NE(world.engine.tree().find_component<ToastHolder>(), nullptr);
  load(HOME_SCENE);  // back home later in the same launch
  EXPECT_EQ(told(), 1);
  // The shared mark is process-wide and MenuWorld does not reset it, so a later test would
  // otherwise start with the notice pending.
  setGamePrefsShared(false);
  GamePrefs().open_memory();
}

TEST_F(ScreensTest, ALaunchAloneOnItsDataFolderSaysNothingOfOtherCopies) {
  ASSERT_TRUE(openGamePrefsInDataFolder());
  load(HOME_SCENE);
  EXPECT_TRUE(MenuToasts().empty());
  GamePrefs().open_memory();
}

TEST_F(ScreensTest, ALockedWeekStartsNothingAndWeekArrowsStepOverTheCatalogue) {
  load(MODE_SELECT_SCENE);
  auto* mode = world.engine.tree().find_component<ModeSelectController>();
  mode->OnClickStoryMode();
  // The story button opens the week panel; after one frame the plain lookup, which is not asked
  // for inactive objects, finds its WeekSelect.
  world.frames(1);
  auto* weeks = world.engine.tree().find_component<WeekSelect>();
  ASSERT_NE(weeks, nullptr);
  // This pointer is read again after the game scene has loaded, so the test also relies on the
  // controller outliving the change of scene.
  LevelController* flow = LevelController::ins.get();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->currentWeek, 0);
  EXPECT_FALSE(weeks->gPrevWeek->active_self());
  weeks->NextWeek();
  EXPECT_EQ(flow->currentWeek, 1);
  EXPECT_TRUE(weeks->gLockWeek->active_self()) << "story mode has opened week 0 only";
  EXPECT_FALSE(weeks->gStartGame->active_self());
  // The start is refused because week 1 is locked. isLoading has to stay false, since the later
  // start from week 0 goes through the same controller.
  mode->OnClickStartStoryMode();
  EXPECT_FALSE(mode->isLoading);
  // From week 1 the first step reaches week 2 and the second must be ignored, not wrap round. The
  // two steps back then go 2, 1, 0.
  weeks->NextWeek();
  weeks->NextWeek();
  EXPECT_EQ(flow->currentWeek, 2) << "the last week";
  EXPECT_FALSE(weeks->gNextWeek->active_self());
  weeks->PrevWeek();
  weeks->PrevWeek();
  EXPECT_EQ(flow->currentWeek, 0);
  EXPECT_EQ(weeks->listTracks[0]->text, "Tap Along");
  mode->OnClickStartStoryMode();
  EXPECT_TRUE(mode->isLoading);
  world.frames(70);
  EXPECT_EQ(scene(), GAME_SCENE);
  EXPECT_EQ(flow->gameMode, GameMode::StoryMode);
  EXPECT_EQ(flow->GetCurrentSong()->id, "tutorial");
}

TEST_F(ScreensTest, TheCatalogueRegistersWithTheHubAndPresentsTheSongARoundLeftWaiting) {
  load(HOME_SCENE);
  // The unlock is stored while another scene is up, as a round would leave it, and the catalogue
  // picks it up on loading.
  GameStatic::addUnannouncedUnlock("neon_tide");
  // Set to a wrong value on purpose, so that the check for MAIN_MENU_SCREEN below passes only if
  // the catalogue writes it.
  GameStatic::ins->currentScreen = ScreenType::GAME_SCREEN;
  load(LEVEL_SELECT_SCENE);
  MainUI* menu = MainUI::ins.get();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GameStatic::ins->mainUI.get(), menu);
  EXPECT_EQ(GameStatic::ins->currentScreen, ScreenType::MAIN_MENU_SCREEN) << "the back key reaches the menu";
  EXPECT_TRUE(menu->unlockSongScreen->active_self());
  EXPECT_EQ(menu->unlockSongUI->songID, "neon_tide");
  EXPECT_EQ(GameStatic::getUnannouncedUnlocks(), std::vector<std::string>{"neon_tide"}) << "until it is dismissed";
  EXPECT_EQ(menu->listSongController->RowCount(), 8);
  // No round lives on this screen: showing the menu must not reach for one.
  menu->showMainMenu();
  EXPECT_EQ(GameStatic::ins->currentScreen, ScreenType::MAIN_MENU_SCREEN);
  // The popup's Play starts that song the way a row does and loads the round, once.
  menu->playUnlockSong();
  menu->playUnlockSong();
  world.frames(70);
  EXPECT_EQ(scene(), GAME_SCENE);
  EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, "neon_tide");
  EXPECT_EQ(LevelController::ins->gameMode, GameMode::FreePlay);
  // Playing the song uses up its announcement just as dismissing the popup does; otherwise it
  // would be shown again on the next visit.
  EXPECT_TRUE(GameStatic::getUnannouncedUnlocks().empty());
}

TEST_F(ScreensTest, UnlocksWaitingForTheCatalogueAreAnnouncedOneAfterAnotherAndGoWhenDismissed) {
  // The stored queue becomes paper_lanterns, no_such_song, neon_tide. Dismissing the first removes
  // it, skips the unknown id and leaves neon_tide both on display and stored. A song leaves the
  // store when its popup is dismissed, not when it appears.
  for (const char* id : {"paper_lanterns", "no_such_song", "neon_tide"}) GameStatic::addUnannouncedUnlock(id);
  GameStatic::addUnannouncedUnlock("paper_lanterns");  // once only
  load(LEVEL_SELECT_SCENE);
  MainUI* menu = MainUI::ins.get();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->unlockSongUI->songID, "paper_lanterns");
  menu->hideUnlockSongScreen();
  EXPECT_TRUE(menu->unlockSongScreen->active_self()) << "the next one follows";
  EXPECT_EQ(menu->unlockSongUI->songID, "neon_tide");
  EXPECT_EQ(GameStatic::getUnannouncedUnlocks(), std::vector<std::string>{"neon_tide"})
      << "a song the catalogue does not hold is dropped, not announced";
  menu->hideUnlockSongScreen();
  EXPECT_FALSE(menu->unlockSongScreen->active_self());
  EXPECT_TRUE(GameStatic::getUnannouncedUnlocks().empty());
}

// Inside `outer` with `inset` pixels to spare on every side.
bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer, float inset) {
  // Edges may touch, as the comparisons are inclusive. With an outer rectangle from 0 to 100 and
  // an inset of 8, the inner one must lie within 8 to 92; an inset of 0 is plain containment.
  return inner.x >= outer.x + inset && inner.y >= outer.y + inset && inner.x + inner.w <= outer.x + outer.w - inset &&
         inner.y + inner.h <= outer.y + outer.h - inset;
}

TEST_F(ScreensTest, ARowsCaptionStaysOffItsBorderAndTheAdvertCountStandsBesideThePicture) {
  load(LEVEL_SELECT_SCENE);
  auto* rows = world.engine.tree().find_component<SongRowsView>();
  ASSERT_NE(rows, nullptr);
  // Rows without a cell or a caption are skipped below, so these counts make sure the loop has
  // really met both an open and a locked row.
  int open = 0, locked = 0;
  for (int i = 0; i < 5; ++i) {
    engine::Node* n = rows->CellOf(i);
    SongUI* cell = n ? n->get_component<SongUI>() : nullptr;
    if (!cell || !cell->guildText) continue;
    const engine::Node* face = n->find("Face");
    ASSERT_NE(face, nullptr);
    // The border and the tolerance are given in canvas units while screen_rect gives pixels.
    // Scaling by this factor keeps the limits right at whatever size the canvas is drawn.
    const float unit = engine::ui_placement(face)->scale.y;  // pixels per canvas unit
    // The row picture's border is about 8 units thick.
    EXPECT_TRUE(Inside(engine::screen_rect(cell->guildText->node()), engine::screen_rect(face), 8 * unit))
        << cell->songID << ": \"" << cell->guildText->text << "\" on the row's border";
    if (cell->unlockButton && cell->unlockButton->active_in_hierarchy()) {
      ++locked;
      // The button takes in the advert picture and the count beside it.
      const engine::ScreenRect picture = engine::screen_rect(cell->unlockButton->find("Advert"));
      const engine::ScreenRect count = engine::screen_rect(cell->numAdsRemainText->node());
      // One canvas unit of overlap is allowed for rounding in the layout.
      EXPECT_GE(count.x, picture.x + picture.w - unit) << cell->songID << ": the count runs into the advert picture";
      EXPECT_TRUE(Inside(count, engine::screen_rect(face), 0)) << cell->songID;
    } else {
      ++open;
      EXPECT_EQ(cell->guildText->text, "Difficulty");
    }
  }
  EXPECT_GT(open, 0);
  EXPECT_GT(locked, 0);
}

TEST_F(ScreensTest, AWeeksTitleIsItsFirstSingerInCapitalsAccentsIncluded) {
  load(MODE_SELECT_SCENE);
  auto* mode = world.engine.tree().find_component<ModeSelectController>();
  mode->OnClickStoryMode();
  world.frames(1);
  auto* weeks = world.engine.tree().find_component<WeekSelect>();
  ASSERT_NE(weeks, nullptr);
  EXPECT_EQ(weeks->currentWeek->text, "MISS METRO");
  LevelController* flow = LevelController::ins.get();
  // Replaces the controller's catalogue with two songs, so the title must come from the first
  // singer of this list. Lower-case letters such as ầ and đ take several bytes in UTF-8, so a
  // capital conversion made for ASCII would leave them small, while Ý must stay as it is.
  flow->songData = std::make_shared<SongData>();
  flow->songData->addSong("Mùa thu", "", "Trần Đức Ý & Lê Hạnh", "mua_thu");
  flow->songData->addSong("Biển", "", "Mỹ Tâm", "bien");
  flow->currentWeek = 1;  // the week a song record starts in
  ASSERT_TRUE(weeks->refreshWeek());
  EXPECT_EQ(weeks->currentWeek->text, "TRẦN ĐỨC Ý & LÊ HẠNH");
}

TEST_F(ScreensTest, EveryTrackNameOfAWeekSitsInThePanelsBox) {
  load(MODE_SELECT_SCENE);
  // The panel is still closed, so the lookup is told to take inactive objects too. The parent is
  // then switched on directly, without going through the mode buttons.
  auto* weeks = world.engine.tree().find_component<WeekSelect>(true);
  ASSERT_NE(weeks, nullptr);
  weeks->node()->parent()->set_active(true);
  world.frames(30);  // past the panel's entrance
  // The track names sit on the panel's light band.
  const engine::ScreenRect box = engine::screen_rect(weeks->node()->find("TrackBand"));
  ASSERT_GE(weeks->listTracks.size(), 3u);
  for (const auto& track : weeks->listTracks)
    EXPECT_TRUE(Inside(engine::screen_rect(track->node()), box, 0)) << track->node()->name();
}

TEST_F(ScreensTest, ARewardArrivingAfterTheRowWasRefilledCreditsTheSongItWasAskedFor) {
  load(LEVEL_SELECT_SCENE);
  auto adverts = std::make_unique<ScriptedAdNetwork>();
  // The manager takes ownership in the next line; this plain pointer is kept to steer the network
  // and must not be used after the networks are replaced at the end.
  ScriptedAdNetwork* held = adverts.get();
  AdsManager::Instance()->SetNetworks(std::move(adverts), nullptr);
  auto* rows = world.engine.tree().find_component<SongRowsView>();
  ASSERT_NE(rows, nullptr);
  engine::Node* cellNode = rows->CellOf(2);
  ASSERT_NE(cellNode, nullptr);
  SongUI* cell = cellNode->get_component<SongUI>();
  ASSERT_EQ(cell->songID, "sunrise_drive");
  cell->viewAdsToUnlock();
  ASSERT_TRUE(held->rewardedOnScreen);
  // The row scrolls away and comes back showing another song before the video ends.
  auto* list = MainUI::ins->listSongController.get();
  // Refills the same cell object while its video is still running. A reward handler that read the
  // cell's songID on arrival would now credit harbor_lights, so the id has to be fixed when the
  // video is asked for.
  cell->SetInfo("9", list->getSongByID("harbor_lights"), 0, 1, false, false, 1);
  held->EndRewarded(engine::RewardedResult::FINISHED);
  // The outcome is not looked for straight after the video ends; these frames give the reward time
  // to reach the store and start the song.
  world.frames(12);
  EXPECT_TRUE(GameStatic::isSongUnlock("sunrise_drive"));
  EXPECT_FALSE(GameStatic::isSongUnlock("harbor_lights"));
  EXPECT_EQ(GameStatic::getNumberAdsOfSong("harbor_lights"), 0);
  EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, "sunrise_drive") << "the rewarded song is the one started";
  AdsManager::Instance()->SetNetworks(nullptr, nullptr);
}

TEST_F(ScreensTest, ARecycledListKeepsOnlyTheCellsThatShow) {
  load(LEVEL_SELECT_SCENE);
  auto* rows = world.engine.tree().find_component<SongRowsView>();
  ListSongController* list = MainUI::ins->listSongController.get();
  const size_t before = rows->CellsMade();
  // Repeats the last entry, which makes the list long without creating any song records.
  for (int i = 0; i < 1000; ++i) list->listSongs.push_back(list->listSongs.back());
  rows->ReloadData();
  for (int k = 0; k < 50; ++k) {
    // Jumps by 20 rows, more than the window shows, so the visible rows change completely each
    // time and cells have to be reused. The last jump goes to 49 * 20 = 980, the index checked at
    // the end.
    rows->JumpToDataIndex(k * 20);
    world.frames(1);
  }
  EXPECT_LE(rows->CellsMade(), before + 4) << "a window of about six rows, plus one each side";
  EXPECT_EQ(rows->FirstVisibleIndex(), 980);
}

TEST_F(ScreensTest, TheTutorialStepsCloseAfterTheLastAndRewind) {
  load(LEVEL_SELECT_SCENE);
  MainUI::ins->showTutorial();
  world.frames(1);
  Tutorial* help = GameStatic::ins->tutorial.get();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(GamePrefs().get_int(GameStatic::KEY_TUTORIAL, 0), 1);
  EXPECT_EQ(help->maxStep, 3);
  // Steps count from 0, so three calls reach maxStep with the help still open. Only the call after
  // that closes it and sets it back to 0 for the next opening.
  for (int i = 0; i < 3; ++i) help->nextStep();
  EXPECT_EQ(help->currentStep, 3);
  EXPECT_TRUE(help->node()->active_self());
  help->nextStep();
  EXPECT_FALSE(help->node()->active_self());
  EXPECT_EQ(help->currentStep, 0);
}

TEST_F(ScreensTest, AFasterGameAskedForOnTheCatalogueEndsWithIt) {
  load(LEVEL_SELECT_SCENE);
  MainUI::ins->increaseSpeed();
  EXPECT_EQ(world.engine.clock().time_scale(), 2.0f);
  load(MODE_SELECT_SCENE);
  // The clock belongs to the engine and not to the scene, so the doubled speed would carry on into
  // the next screen if leaving the catalogue did not reset it.
  EXPECT_EQ(world.engine.clock().time_scale(), 1.0f);
}

TEST_F(ScreensTest, MusicToggleTwiceRestoresTheStoredValueAndItsLabel) {
  load(LEVEL_SELECT_SCENE);
  MainUI* menu = MainUI::ins.get();
  // The store is empty, so music counts as enabled at first, and the first toggle turns it off.
  menu->toggleMusicSetting();
  EXPECT_FALSE(GameStatic::isMusicEnabled());
  EXPECT_EQ(menu->musicSettingText->text, menu_texts::TEXT_MUSIC_OFF);
  menu->toggleMusicSetting();
  EXPECT_TRUE(GameStatic::isMusicEnabled());
  EXPECT_EQ(menu->musicSettingText->text, menu_texts::TEXT_MUSIC_ON);
}

TEST_F(ScreensTest, AnAdvertThatNeverClosesDoesNotKeepThePlayerBehindTheOverlay) {
  GamePrefs().set_int(LaunchCount::KEY, 5);  // adverts are due
  load(MODE_SELECT_SCENE);
  auto adverts = std::make_unique<ScriptedAdNetwork>();
  ScriptedAdNetwork* stuck = adverts.get();
  stuck->interstitialReady = true;  // shown, and then it never reports its end
  AdsManager::Instance()->SetNetworks(std::move(adverts), nullptr);
  // The gap is a mutable global, kept here and restored on the last line. The checks in this test
  // are all EXPECT, which do not leave the body early, so that line is reached.
  const int gap = GameConstants::ADS_GAP_LONG;
  GameConstants::ADS_GAP_LONG = 0;  // the start-up gap of a menu advert is not what this is about
  world.engine.tree().find_component<ModeSelectController>()->OnClickFreePlay();
  world.frames(70);
  EXPECT_EQ(stuck->interstitialShown, 1);
  EXPECT_EQ(scene(), MODE_SELECT_SCENE) << "a shown advert holds the change until it closes...";
  // Turns the waiting limit from seconds into frames at 60 a second, with ten to spare. The frames
  // already run come on top, so the limit has surely passed.
  world.frames(static_cast<int>(scene_flow::AD_BACKSTOP_SECONDS * 60) + 10);
  EXPECT_EQ(scene(), LEVEL_SELECT_SCENE) << "...or until the menu stops waiting for it";
  world.frames(static_cast<int>(scene_flow::AD_BACKSTOP_SECONDS * 60) + 10);
  EXPECT_EQ(scene(), LEVEL_SELECT_SCENE) << "and the change happens once";
  AdsManager::Instance()->SetNetworks(nullptr, nullptr);
  GameConstants::ADS_GAP_LONG = gap;
}

TEST_F(ScreensTest, AStoryStartTheLevelFlowRefusesLoadsNoRound) {
  load(MODE_SELECT_SCENE);
  // Opens weeks well past 7, so the start is not turned down for a lock. The refusal then has to
  // come from the level flow, which finds no songs in that week.
  GamePrefs().set_int(LevelController::KEY_CURRENT_WEEK_UNLOCK, 9);
  LevelController::ins->currentWeek = 7;  // a week without songs
  auto* mode = world.engine.tree().find_component<ModeSelectController>();
  engine::LogCapture log;
  mode->OnClickStartStoryMode();
  world.frames(70);
  EXPECT_EQ(scene(), MODE_SELECT_SCENE);
  EXPECT_FALSE(mode->isLoading) << "the player may pick another week";
  EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "story mode could not start"));
}

TEST_F(ScreensTest, ASwapRewardGoesToTheSongItWasAskedForWhateverTheRowShowsWhenItArrives) {
  load(LEVEL_SELECT_SCENE);
  auto adverts = std::make_unique<ScriptedAdNetwork>();
  ScriptedAdNetwork* held = adverts.get();
  AdsManager::Instance()->SetNetworks(std::move(adverts), nullptr);
  auto* rows = world.engine.tree().find_component<SongRowsView>();
  // Both songs are opened first and the list is loaded again, so the rows are filled from the new
  // states before the cell is looked up.
  GameStatic::setSongStatus("paper_lanterns", 1);
  GameStatic::setSongStatus("neon_tide", 1);
  MainUI::ins->listSongController->loadListSong(ListSongController::ALL_SONGS, false);
  SongUI* cell = nullptr;
  for (int i = 0; i < 4 && !cell; ++i)
    if (engine::Node* n = rows->CellOf(i))
      if (n->get_component<SongUI>() && n->get_component<SongUI>()->songID == "paper_lanterns")
        cell = n->get_component<SongUI>();
  ASSERT_NE(cell, nullptr);
  SwapCharacterSelect* swap = cell->swapCharacterSelect.get();
  swap->SelectChar2();  // locked: asks for a video
  ASSERT_TRUE(held->rewardedOnScreen);
  // Asking for a locked character must not select it yet; the choice waits for the reward.
  EXPECT_FALSE(swap->isSwapCharacter);
  auto* list = MainUI::ins->listSongController.get();
  // The row moves to neon_tide during the video. The reward still has to unlock paper_lanterns,
  // and the row's selection must not flip, because it now belongs to another song.
  cell->SetInfo("3", list->getSongByID("neon_tide"), 0, 0, false, true, 1);
  held->EndRewarded(engine::RewardedResult::FINISHED);
  world.frames(12);
  EXPECT_TRUE(list->getSongByID("paper_lanterns")->isSecondCharacterUnlocked());
  EXPECT_FALSE(list->getSongByID("neon_tide")->isSecondCharacterUnlocked());
  EXPECT_FALSE(swap->isSwapCharacter) << "the row shows another song now: its own selection stays";
  AdsManager::Instance()->SetNetworks(nullptr, nullptr);
}

TEST_F(ScreensTest, AnOnlineSongsRowShowsThePortraitsOfTheStageItBorrowsTheLockedOneDarkenedNotBlack) {
  load(LEVEL_SELECT_SCENE);
  auto* rows = world.engine.tree().find_component<SongRowsView>();
  ASSERT_NE(rows, nullptr);
  engine::Node* n = rows->CellOf(0);
  ASSERT_NE(n, nullptr);
  SongUI* cell = n->get_component<SongUI>();
  auto* list = MainUI::ins->listSongController.get();
  const std::shared_ptr<Song> online = list->getSongByID("glow_runner");
  ASSERT_NE(online, nullptr);
  ASSERT_TRUE(online->opCharacterIcon.empty()) << "an online song brings no portraits";
  // The song whose stage the online one borrows, and so the source of the portraits expected
  // below.
  const std::shared_ptr<Song> lender = LevelController::ins->StageLenderFor(*online);
  ASSERT_NE(lender, nullptr);
  // A recycled row: it showed another song, with another opponent, before the online one.
  cell->SetInfo("2", list->getSongByID(lender->id == "tutorial" ? "sunrise_drive" : "tutorial"), 0, 0, false, true, 1);
  // This second fill has to overwrite both portraits. If it skipped them because the online song
  // has none of its own, the previous song's pictures would stay on the reused row.
  cell->SetInfo("1", online, 0, 0, false, true, 1);
  SwapCharacterSelect* swap = cell->swapCharacterSelect.get();
  EXPECT_EQ(swap->char2Image->sprite.path, lender->opCharacterIcon);
  EXPECT_EQ(swap->char1Image->sprite.path, lender->myCharacterIcon);
  ASSERT_TRUE(swap->gLockChar2->active_self()) << "the online song's swap is locked";
  const engine::Color tint = swap->char2Image->color;
  // Black sums to 0 and fails; a grey of 0.3 in each channel sums to 0.9 and passes. The next
  // check rules out the undarkened end, where red is 1.
  EXPECT_GT(tint.r + tint.g + tint.b, 0.6f) << "a locked portrait is darkened, not a black disc";
  EXPECT_LT(tint.r, 1.0f);
}

TEST_F(ScreensTest, TheScrollBarAndTheListFollowEachOtherWithoutEchoes) {
  load(LEVEL_SELECT_SCENE);
  ListSongController* list = MainUI::ins->listSongController.get();
  engine::Slider* bar = list->verticalSlider.get();
  ASSERT_NE(bar, nullptr);
  int slides = 0;
  // Counts the slider's change events. A move that comes from the list must not raise one, or bar
  // and list would keep answering each other.
  bar->on_value_changed.add([&slides](float) { ++slides; });
  auto* rows = world.engine.tree().find_component<SongRowsView>();
  rows->JumpToDataIndex(7);
  world.frames(2);
  EXPECT_NEAR(bar->value(), list->scrollRect->vertical_normalized_position(), 1e-4f);
  // The normalized position is 1 at the top and falls towards 0 at the bottom, so a jump to row 7
  // puts the bar in the lower half.
  EXPECT_LT(bar->value(), 0.5f);
  EXPECT_EQ(slides, 0) << "the list moved the bar quietly";
  bar->set_value(1.0f);  // the player drags the bar to the top
  world.frames(3);
  // Only the drag itself is counted. A second event would mean that the list, in following the
  // bar, had set it again with notification.
  EXPECT_EQ(slides, 1);
  EXPECT_NEAR(list->scrollRect->vertical_normalized_position(), 1.0f, 1e-4f);
  EXPECT_NEAR(rows->Scrolled(), 0.0f, 1e-3f);
}

TEST_F(ScreensTest, TheOnlineTabsNoticeShowsAsAToastOnTheCatalogue) {
  load(LEVEL_SELECT_SCENE);
  MainUI::ins->selectListSong(ListSongController::YOUTUBE_SONGS);
  world.frames(2);
  ToastHolder* holder = ToastHolder::Instance();
  ASSERT_NE(holder, nullptr);
  Toast* toast = holder->node()->get_component_in_children<Toast>();
  ASSERT_NE(toast, nullptr);
  ASSERT_TRUE(toast->label);
  EXPECT_EQ(toast->label->text, menu_texts::TOAST_ONLINE);
}

TEST_F(ScreensTest, TheBackKeyOnModeSelectionGoesHome) {
  // MenuWorld installs the user interface but not this router, so the test adds it before any key
  // is fed.
  InstallBackKeyRouter(world.engine);
  load(MODE_SELECT_SCENE);
  engine::Input::current()->feed_key(engine::Key::ESCAPE, true);
  // The press gets a frame of its own before the release is fed, so the router can see the key go
  // down.
  world.frames(1);
  engine::Input::current()->feed_key(engine::Key::ESCAPE, false);
  world.frames(3);
  EXPECT_EQ(scene(), HOME_SCENE);
}

// Remembers the effects asked for instead of playing them.
class ClickRecorder : public AudioManager2 {
 public:
  // Kept in the order asked for, repeats included, so a click that sounds twice shows up as two
  // entries.
  std::vector<std::string> played;
  void PlaySFX(const std::string& name, const std::string& /*folder*/) override { played.push_back(name); }
};

TEST_F(ScreensTest, APopupsAnswersClickWithTheirOwnEffectAndNotTheMenusToo) {
  // Drops any instance left over, so that the recorder created next, before the scene loads, is
  // the one the menu's buttons play through.
  AudioManager2::ResetForTests();
  ClickRecorder* audio = nullptr;
  {
    engine::LogCapture quiet;  // no audio device
    audio = engine::create_node("Audio")->add_component<ClickRecorder>();
  }
  load(MODE_SELECT_SCENE);
  auto* mode = world.engine.tree().find_component<ModeSelectController>();
  mode->OnClickStoryMode();
  world.frames(1);
  auto* weeks = world.engine.tree().find_component<WeekSelect>();
  ASSERT_NE(weeks, nullptr);
  // Forgets what loading the scene and opening the panel asked for; the list then holds only the
  // two clicks that follow.
  audio->played.clear();
  weeks->gNextWeek->get_component<engine::Button>()->click();
  weeks->node()->find("CloseWeeks")->get_component<engine::Button>()->click();
  // The arrow has the menu's common click; the panel's way out its cancel, and only that.
  EXPECT_EQ(audio->played, (std::vector<std::string>{"dialogueTap", "se_bt_cancel"}));
  AudioManager2::ResetForTests();
}

TEST_F(ScreensTest, TheCatalogueTabsLightInTheRemoteMainColourAndItsButtonsClick) {
  AudioManager2::ResetForTests();
  ClickRecorder* audio = nullptr;
  {
    engine::LogCapture quiet;  // no audio device
    audio = engine::create_node("Audio")->add_component<ClickRecorder>();
  }
  const engine::Color builtIn = GameConstants::MAIN_COLOR;
  // Set before the load, so the tabs are coloured with the new value as the screen comes up. An
  // arriving tab that had the built-in colour fixed in it would fail the comparison.
  GameConstants::MAIN_COLOR = engine::Color::rgba8(255, 90, 40);  // as a remote "maColor" sets it
  load(LEVEL_SELECT_SCENE);
  MainUI* menu = MainUI::ins.get();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->tabAllSongs && menu->tabFavoriteSongs);
  EXPECT_TRUE(menu->tabAllSongs->active);
  EXPECT_EQ(menu->tabAllSongs->text->color, GameConstants::MAIN_COLOR);
  EXPECT_EQ(menu->tabFavoriteSongs->text->color, engine::Color::white());

  audio->played.clear();
  // Goes through the Button and not through the menu's own method, so the switch of tab and the
  // click effect are checked together.
  menu->tabFavoriteSongs->node()->get_component<engine::Button>()->click();
  world.frames(2);
  EXPECT_EQ(menu->currentTab, ListSongController::FAVOURITE_SONGS);
  EXPECT_TRUE(menu->tabFavoriteSongs->active);
  EXPECT_TRUE(menu->tabFavoriteSongs->objActive->active_self());
  EXPECT_EQ(menu->tabFavoriteSongs->text->color, GameConstants::MAIN_COLOR);
  EXPECT_FALSE(menu->tabAllSongs->active);
  EXPECT_FALSE(menu->tabAllSongs->objActive->active_self());
  EXPECT_EQ(menu->tabAllSongs->text->color, engine::Color::white());
  EXPECT_EQ(audio->played, std::vector<std::string>{"dialogueTap"});

  // A row's favourite star is a tab header too, and its button clicks as well.
  menu->selectListSong(ListSongController::ALL_SONGS);
  world.frames(2);
  SongUI* row = nullptr;
  for (SongUI* cell : world.engine.tree().find_components<SongUI>(false))
    if (cell->songID == "tutorial") row = cell;
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->favoriteStar);
  // The test does not assume how the star starts; it checks that one press flips both the flag and
  // the lit object, with a single effect.
  const bool was = row->favoriteStar->active;
  audio->played.clear();
  row->favoriteStar->node()->get_component<engine::Button>()->click();
  world.frames(2);
  EXPECT_EQ(row->favoriteStar->active, !was);
  EXPECT_EQ(row->favoriteStar->objActive->active_self(), !was);
  EXPECT_EQ(audio->played, std::vector<std::string>{"dialogueTap"});
  GameConstants::MAIN_COLOR = builtIn;
  AudioManager2::ResetForTests();
}

TEST_F(ScreensTest, EveryScreenKeepsItsControlsInsideTheSafeArea) {
  // A tall phone with a notch at the top and a gesture bar at the bottom (y up, as reported).
  engine::Screen::set_size(1080, 2340);
  // The rectangle counts y from the bottom: 2340 - 60 - 2160 leaves 120 at the top. screen_rect
  // counts from the top, so the same area runs from 120 to 120 + 2160 = 2280 in the checks below.
  const engine::Rect safe{0, 60, 1080, 2160};  // 120 pixels off the top, 60 off the bottom
  engine::Screen::set_safe_area(safe);
  for (const char* name : {MODE_SELECT_SCENE, LEVEL_SELECT_SCENE}) {
    load(name, 90);  // the loading overlay has faded
    engine::Node* area = world.engine.tree().find("Canvas/SafeArea");
    ASSERT_NE(area, nullptr) << name;
    const engine::ScreenRect fitted = engine::screen_rect(area);
    EXPECT_NEAR(fitted.y, 120, 0.5f) << name;
    EXPECT_NEAR(fitted.h, 2160, 0.5f) << name;
    const std::vector<engine::ClickableControl> controls = engine::clickable_controls();
    // With no controls found the loop would check nothing and pass, so an empty list ends the
    // test.
    ASSERT_FALSE(controls.empty()) << name;
    for (const engine::ClickableControl& c : controls) {
      const engine::ScreenRect r = engine::screen_rect(c.target->node());
      EXPECT_GE(r.y, 120 - 0.5f) << name << ": " << c.path;
      EXPECT_LE(r.y + r.h, 2280 + 0.5f) << name << ": " << c.path;
    }
  }
  // The safe area is held statically by Screen, not by this test's world, so it would otherwise
  // shrink the layouts of later tests.
  engine::Screen::clear_safe_area();
}

}  // namespace
