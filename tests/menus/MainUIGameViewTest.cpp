// The catalogue's game-view operations and the rest of its record-less pieces: starting a song
// from the menu, the counters, the hit rating, the second fill of a row and the catalogue handle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/UploadListSong.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/text.h"
#include "gameplay/GameScene.h"
#include "gameplay/LevelController.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "menus/HomeController.h"
#include "menus/ListSongController.h"
#include "menus/MainUI.h"
#include "menus/MenuScenes.h"
#include "menus/MenuToast.h"
#include "menus/MenuWorld.h"
#include "menus/SongRowsView.h"
#include "menus/SongUI.h"
#include "services/SceneFlow.h"

using menutest::MenuWorld;

namespace {

// Runs each test in the real level select scene, with its own MainUI and song rows. Three frames
// pass before the menu is looked up, and the ASSERT stops a test from running with a null menu.
struct GameViewTest : ::testing::Test {
  void SetUp() override {
    RegisterGameContent();
    RegisterMenuContent();
    // Both calls reset state that belongs to no scene object, so they are made before and after
    // each test. Otherwise a start made in one test could affect the next.
    HomeController::ForgetLaunch();
    SongUI::ForgetStart();
    world.engine.tree().load_scene_now(LEVEL_SELECT_SCENE);
    world.frames(3);
    menu = MainUI::ins.get();
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    HomeController::ForgetLaunch();
    SongUI::ForgetStart();
  }
  std::string scene() { return world.engine.tree().scene_name(); }
  // Looks in the list's current catalogue and gives null for an id it does not know.
  std::shared_ptr<Song> song(const char* id) { return menu->listSongController->getSongByID(id); }
  // Null when the scene has no rows view, when no cell stands for that index, or when the cell has
  // no SongUI. The notice takes an index too, so row(2) is the first song after it.
  SongUI* row(int index) {
    auto* rows = world.engine.tree().find_component<SongRowsView>();
    engine::Node* node = rows ? rows->CellOf(index) : nullptr;
    return node ? node->get_component<SongUI>() : nullptr;
  }
  engine::Text* label(const char* name) { return engine::create_node(name)->add_component<engine::Text>(); }
  // An animator whose only state is the counters' pulse, resting in another one.
  engine::Animator* pulsing(const char* name) {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorState idle, pulse;
    idle.name = "Idle";
    // This name has to match the one the counter test asks for; the score, diamond and ball
    // animators all use it.
    pulse.name = "ScoreAnimation";
    controller->states = {idle, pulse};
    auto* animator = engine::create_node(name)->add_component<engine::Animator>();
    animator->set_controller(controller);
    return animator;
  }

  MenuWorld world;
  MainUI* menu = nullptr;
};

}  // namespace

TEST_F(GameViewTest, TheCatalogueScreenHoldsTheCatalogueInUse) {
  auto* holder = world.engine.tree().find_component<UploadListSong>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->allSong, GameStatic::ins->songData);
}

TEST_F(GameViewTest, ANewGameStartsTheSongTheWayARowsPlayDoesAndTakesTheScreenToTheGame) {
  // The score, revival count and first-time flag are given values a new game must change, so that
  // "0", 0 and false below prove a reset and not a default.
  menu->scoreText = engine::Handle<engine::Text>(label("Score"));
  menu->scoreText->text = "120";
  GameStatic::ins->numberRevival = 3;
  GameStatic::ins->isFirstTime = true;
  engine::LogCapture log;
  ASSERT_TRUE(menu->loadNewGame(song("paper_lanterns")));
  // The refused call must leave no trace either: the last song id below is still paper_lanterns.
  EXPECT_FALSE(menu->loadNewGame(song("neon_tide"))) << "one start per screen";
  EXPECT_EQ(GameStatic::ins->numberRevival, 0);
  EXPECT_FALSE(GameStatic::ins->isFirstTime);
  EXPECT_EQ(GameStatic::ins->currentScreen, ScreenType::GAME_SCREEN);
  EXPECT_FALSE(menu->mainMenu->active_self());
  EXPECT_EQ(menu->scoreText->text, "0");
  EXPECT_EQ(GameStatic::getLastSongID(), "paper_lanterns");
  EXPECT_TRUE(log.has(engine::LogLevel::INFO, "TryToLogLevelStart index " +
                                                  std::to_string(ListSongController::GetSongIndex("paper_lanterns"))));
  // The menu's own state changes at once, as checked above, but the scene changes later, so the
  // test lets frames pass before looking at the game.
  world.frames(70);
  EXPECT_EQ(scene(), GAME_SCENE);
  EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, "paper_lanterns");
  EXPECT_EQ(LevelController::ins->gameMode, GameMode::FreePlay);
}

TEST_F(GameViewTest, TheNewSongPopupsPlayGoesThroughTheNewGame) {
  // The id must be set first: the popup is shown for it, and Play then starts that song. The end
  // state is the same as after a direct loadNewGame.
  menu->unlockSongID = "neon_tide";
  menu->checkAndShowUnlockSong();
  menu->playUnlockSong();
  EXPECT_EQ(GameStatic::getLastSongID(), "neon_tide");
  EXPECT_EQ(GameStatic::ins->currentScreen, ScreenType::GAME_SCREEN);
  world.frames(70);
  EXPECT_EQ(scene(), GAME_SCENE);
  EXPECT_EQ(LevelController::ins->GetCurrentSong()->id, "neon_tide");
}

TEST_F(GameViewTest, ANewGameRefusedLeavesTheMenuAsItWas) {
  engine::LogCapture log;
  EXPECT_FALSE(menu->loadNewGame(nullptr));
  EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "no song to start a game of"));
  EXPECT_TRUE(menu->mainMenu->active_self());
  EXPECT_EQ(GameStatic::ins->currentScreen, ScreenType::MAIN_MENU_SCREEN);
  // The empty default shows that no last song was stored by the refused start.
  EXPECT_EQ(GamePrefs().get_string(GameStatic::KEY_LAST_SONG_ID, ""), "");
  // The same wait as after a successful start, so a scene change that was merely delayed would be
  // seen here.
  world.frames(70);
  EXPECT_EQ(scene(), LEVEL_SELECT_SCENE);
}

TEST_F(GameViewTest, WithNoRoundToGoBackToTheOldGameLeavesTheMenuShown) {
  engine::LogCapture log;
  // No game has been played, so there is no round to resume. The call answers false with a warning
  // and leaves both the menu and the current screen alone.
  EXPECT_FALSE(menu->loadOldGame());
  EXPECT_TRUE(log.has(engine::LogLevel::WARNING, "no round to go back to"));
  EXPECT_TRUE(menu->mainMenu->active_self());
  EXPECT_EQ(GameStatic::ins->currentScreen, ScreenType::MAIN_MENU_SCREEN) << "the back key still reaches the menu";
}

TEST_F(GameViewTest, CountersWriteTheirLabelsAndPulseOnlyWhenAsked) {
  menu->scoreText = engine::Handle<engine::Text>(label("Score"));
  menu->highScoreText = engine::Handle<engine::Text>(label("Best"));
  menu->numberDiamondText = engine::Handle<engine::Text>(label("Diamonds"));
  menu->numberBallText = engine::Handle<engine::Text>(label("Balls"));
  menu->scoreAnim = engine::Handle<engine::Animator>(pulsing("ScorePulse"));
  menu->numberDiamondAnim = engine::Handle<engine::Animator>(pulsing("DiamondPulse"));
  menu->numberBallAnim = engine::Handle<engine::Animator>(pulsing("BallPulse"));
  enum Counter { SCORE, BEST, DIAMONDS, BALLS };
  struct Case {
    const char* what;
    Counter counter;
    int value;
    bool animate;
    const char* shown;
    bool pulses;
  };
  // A score of 0 is written but does not pulse even when animation is asked for, while 0 diamonds
  // does pulse. The best score has no animator, so its animate flag has nothing to show. Diamonds
  // and balls carry an "x" before the number; the scores do not.
  const Case cases[] = {
      {"score", SCORE, 250, true, "250", true},       {"score 0", SCORE, 0, true, "0", false},
      {"score quiet", SCORE, 90, false, "90", false}, {"best", BEST, 1400, true, "1400", false},
      {"diamonds", DIAMONDS, 0, true, "x0", true},    {"diamonds quiet", DIAMONDS, 7, false, "x7", false},
      {"balls", BALLS, 3, true, "x3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Text* text = nullptr;
    engine::Animator* pulse = nullptr;  // the best score has none
    switch (c.counter) {
      case SCORE:
        text = menu->scoreText.get();
        pulse = menu->scoreAnim.get();
        break;
      case BEST:
        text = menu->highScoreText.get();
        break;
      case DIAMONDS:
        text = menu->numberDiamondText.get();
        pulse = menu->numberDiamondAnim.get();
        break;
      case BALLS:
        text = menu->numberBallText.get();
        pulse = menu->numberBallAnim.get();
        break;
    }
    // Puts the animator back to rest before each update. Otherwise the pulse from "score" would
    // still be playing when "score 0" is checked and would look like a new one.
    if (pulse) pulse->play("Idle");
    switch (c.counter) {
      case SCORE:
        menu->updateScore(c.value, c.animate);
        break;
      case BEST:
        menu->updateHighScore(c.value, c.animate);
        break;
      case DIAMONDS:
        menu->updateNumberDiamond(c.value, c.animate);
        break;
      case BALLS:
        menu->updateNumberBall(c.value, c.animate);
        break;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, c.shown);
    if (pulse) {
      EXPECT_EQ(pulse->is_in_state("ScoreAnimation"), c.pulses);
    }
  }
  // Without labels in the scene the counters change nothing and do not fail.
  menu->scoreText = {};
  menu->scoreAnim = {};
  menu->updateScore(5, true);
}

TEST_F(GameViewTest, AHitRatingGoesToTheScenesRatingEffect) {
  engine::Node* node = engine::create_node("Rating");
  auto* effect = node->add_component<TextScoreBonusEffect>();
  engine::Node* textNode = engine::create_node("Label", node);
  textNode->make_rect_transform();
  effect->mainText = engine::Handle<engine::Text>(textNode->add_component<engine::Text>());
  engine::Node* perfect = engine::create_node("Perfect", textNode);
  // Hidden at first, so its becoming active can be put down to the rating call.
  perfect->set_active(false);
  effect->gTextPerfect = engine::Handle<engine::Node>(perfect);
  menu->PlayBoxTouchedStateTextEffect(JudgeState::PERFECT, "x2");  // no effect set yet: nothing
  EXPECT_FALSE(perfect->active_self());
  menu->boxTouchedStateText = engine::Handle<TextScoreBonusEffect>(effect);
  menu->PlayBoxTouchedStateTextEffect(JudgeState::PERFECT, "x2");
  EXPECT_TRUE(perfect->active_self());
  EXPECT_EQ(effect->mainText->text, "x2");
}

TEST_F(GameViewTest, ARowFilledWithoutARecordShowsTheSongAndNeverStartsAnotherOne) {
  SongUI* cell = row(2);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->songID, "sunrise_drive");
  // The same song by its id keeps the record it has.
  cell->SetInfo("3", "Sunrise Drive", "Lio Vant", 1, "sunrise_drive", 0, false, true, 1);
  ASSERT_NE(cell->song, nullptr);
  EXPECT_EQ(cell->song->id, "sunrise_drive");

  // Fills the row as a locked favourite with two stars and two of three adverts still to watch,
  // under a different id. Unlock therefore replaces Play, and the old record has to be dropped.
  cell->SetInfo("9", "Harbor Lights", "Captain Quill", 2, "harbor_lights", 2, true, false, 3);
  EXPECT_EQ(cell->songID, "harbor_lights");
  EXPECT_EQ(cell->indexTxt->text, "9");
  EXPECT_EQ(cell->songNameTxt->text, "Harbor Lights");
  EXPECT_EQ(cell->singerTxt->text, "Captain Quill");
  int stars = 0;
  // Counts the stars that are switched on; the row keeps all its star nodes and shows as many as
  // were earned.
  for (const auto& star : cell->Stars) stars += star->active_self() ? 1 : 0;
  EXPECT_EQ(stars, 2);
  EXPECT_TRUE(cell->favoriteStar->active);
  EXPECT_EQ(cell->numAdsRemainText->text, "x2");
  EXPECT_FALSE(cell->playButton->active_self());
  EXPECT_TRUE(cell->unlockButton->active_self());
  EXPECT_EQ(cell->totalNumAdsToUnlock, 3);
  EXPECT_EQ(cell->playButton->name(), "Play_harbor_lights");
  EXPECT_EQ(cell->song, nullptr) << "the record of the song shown before is not kept under another name";

  engine::LogCapture log;
  // Play needs the record, not just the id. With none it logs an error and starts nothing, neither
  // the song named on the row nor the one shown before.
  cell->Play();
  EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "Song :: harbor_lights undefined!!!"));
  // The row's download and leaderboard buttons have nothing to do.
  cell->DownloadSong();
  cell->ShowLeaderBoard();
  // Long enough for a started song to have changed the scene, so staying here shows that none of
  // the three buttons began a game.
  world.frames(70);
  EXPECT_EQ(scene(), LEVEL_SELECT_SCENE);
  EXPECT_FALSE(GameStatic::isSongUnlock("harbor_lights"));
}

TEST_F(GameViewTest, AGameErrorShowsItsToastAndTheMenuComesBackWhenTheToastHasClosed) {
  menu->bottomInfo = engine::Handle<engine::Node>(engine::create_node("BottomInfo"));
  menu->hideMainMenu();
  // Drops messages shown earlier, so the count of one below belongs to the error alone.
  ClearMenuToasts();
  menu->HandleGameErrorHappened();
  ASSERT_EQ(MenuToasts().size(), 1u);
  EXPECT_EQ(MenuToasts().back(), "Mạng làm sao thế nhể, vui lòng thử lại sau!");
  // Two checks bracket the closing of the toast: at 30 frames it is still up, and 300 frames later
  // it has gone. bottomInfo is the opposite of the main menu, visible while the toast is up and
  // hidden once the menu is back.
  world.frames(30);
  EXPECT_FALSE(menu->mainMenu->active_self()) << "the toast is still up";
  EXPECT_TRUE(menu->bottomInfo->active_self());
  world.frames(5 * 60);
  EXPECT_TRUE(menu->mainMenu->active_self());
  EXPECT_FALSE(menu->bottomInfo->active_self());
}
