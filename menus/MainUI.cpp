/*
 * Runs the catalogue screen: its song tabs, the popup for newly unlocked songs, the start of a
 * round, and the counters and settings buttons. on_start picks the default tab, which fills the
 * list through ListSongController, then looks for an unlock to announce. Playing from the popup
 * goes through the hub's PlaySong when there is a hub, and from there to loadNewGame, which swaps
 * the menu for the game view. The hub's currentScreen is kept in step with what is shown, and
 * scene parts are reached through weak handles that may be empty.
 */
#include "menus/MainUI.h"

#include "audio/AudioManager2.h"
#include "audio/GameSounds.h"
#include "catalogue/SettingController.h"
#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/services/app_services.h"
#include "engine/tween/node_tweens.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelController.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "menus/ListSongController.h"
#include "menus/MenuTexts.h"
#include "menus/MenuToast.h"
#include "menus/SongUI.h"
#include "menus/Tutorial.h"
#include "services/SceneFlow.h"

namespace {

constexpr const char* TAG = "MainUI";

// An empty or expired handle is passed over, so callers can name nodes the scene does not have.
void show(const engine::Handle<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.get()) n->set_active(shown);
}

}  // namespace

void MainUI::on_create() { ins = engine::Handle<MainUI>(this); }

void MainUI::on_start() {
  SongUI::ForgetStart();
  // Remembered before increaseSpeed can change it, so on_destroy can put back this value rather
  // than assume 1.
  if (engine::Engine* eng = engine::Engine::current()) timeScaleAtStart_ = eng->clock().time_scale();
  if (GameStatic* hub = GameStatic::ins.get()) {
    // The hub's back key and unlock rules reach the catalogue through its main menu.
    hub->mainUI = engine::Handle<MainUIBase>(this);
    hub->currentScreen = ScreenType::MAIN_MENU_SCREEN;
  }
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic("menuTheme");
  // The labels start from the settings as they stand now; afterwards the toggle methods rewrite
  // them. A label the scene leaves out is skipped.
  if (musicSettingText)
    musicSettingText->text = GameStatic::isMusicEnabled() ? menu_texts::TEXT_MUSIC_ON : menu_texts::TEXT_MUSIC_OFF;
  if (soundSettingText)
    soundSettingText->text = GameStatic::isSoundEnabled() ? menu_texts::TEXT_SOUND_ON : menu_texts::TEXT_SOUND_OFF;
  if (opponentNotesSettingText)
    opponentNotesSettingText->text =
        SettingController::isDisplayOpNote() ? menu_texts::TEXT_OPPONENT_NOTES_ON : menu_texts::TEXT_OPPONENT_NOTES_OFF;
  // This loads the list only when headerTabDefault differs from currentTab, because selectListSong
  // returns early on an unchanged tab.
  selectListSong(headerTabDefault);
  scene_flow::EndOverlay();
  // Songs unlocked at the ends of rounds since the catalogue last showed wait in the stored state.
  checkAndShowUnlockSong();
}

void MainUI::on_destroy() {
  // on_create of a newer instance may already have put itself in ins; clearing without the
  // comparison would take away that instance's handle.
  if (ins.get() == this) ins = {};
  // A faster game the screen asked for ends with the screen.
  if (timeScaleChanged_)
    if (engine::Engine* eng = engine::Engine::current()) eng->clock().set_time_scale(timeScaleAtStart_);
}

/* SCREEN AND TABS */

void MainUI::selectListSong(int tab) {
  // Choosing the open tab again does nothing, so the list is not reloaded and keeps its scroll
  // position. Code that needs fresh rows for the same tab has to call the list directly, as
  // showMainMenu does.
  if (tab == currentTab) return;
  currentTab = tab;
  if (tab != ListSongController::ALL_SONGS && tab != ListSongController::FAVOURITE_SONGS &&
      tab != ListSongController::YOUTUBE_SONGS && tab != ListSongController::NEWS_SONGS)
    return;
  const auto select = [](const engine::Handle<TabHeader>& header, bool on) {
    if (TabHeader* h = header.get()) h->setActive(on);
  };
  // Each header is told its state on every change, which leaves one lit without tracking the
  // previous tab. For tab 4, tabYoutubeSongs goes on and the other three go off.
  select(tabAllSongs, tab == ListSongController::ALL_SONGS);
  select(tabFavoriteSongs, tab == ListSongController::FAVOURITE_SONGS);
  select(tabYoutubeSongs, tab == ListSongController::YOUTUBE_SONGS);
  select(tabNewsSongs, tab == ListSongController::NEWS_SONGS);
  if (ListSongController* list = listSongController.get()) list->loadListSong(tab, true);
}

void MainUI::showMainMenu() {
  show(mainMenu, true);
  show(starMenu, true);
  show(mainMenuBack, true);
  GameStatic* hub = GameStatic::ins.get();
  // The catalogue has no round of its own: a round's state is reset only when one is alive.
  if (hub)
    if (GameController* round = hub->gameController.get()) round->gameState = GameState::PREPARING;
  if (hub) hub->currentScreen = ScreenType::MAIN_MENU_SCREEN;
  show(gameUIContainer, false);
  // selectListSong would return early here because the tab has not changed. reloadData refills the
  // current kind and puts back the row that was at the top when the list was left.
  if (ListSongController* list = listSongController.get()) list->reloadData();
}

// Leaves currentScreen alone: loadNewGame and loadOldGame set it to GAME_SCREEN themselves after
// calling this.
void MainUI::hideMainMenu() {
  show(starMenu, false);
  show(mainMenu, false);
  show(mainMenuBack, false);
}

// The bottom bar is shown by loadNewGame and showMainMenu does not hide it, so it has to go here.
void MainUI::backToMainMenu() {
  show(bottomInfo, false);
  showMainMenu();
}

void MainUI::OnBackButtonClick() {
  scene_flow::StartOverlay();
  scene_flow::LoadScene(MODE_SELECT_SCENE);
}

void MainUI::quitGame() { engine::app_services().quit(); }

/* NEW-SONG POPUP */

void MainUI::checkAndShowUnlockSong() {
  ListSongController* list = listSongController.get();
  // An id already held skips the search, so the next unlock is found only after unlockSongID is
  // cleared. With a and b waiting and a missing from the catalogue, a is logged and removed and b
  // is taken. The chosen id is not removed here: that happens when the popup is closed or its song
  // played, so an unlock nobody answered is announced again.
  if (unlockSongID.empty() && list) {
    // The oldest unlock not yet announced; one the catalogue no longer holds is dropped.
    for (const std::string& id : GameStatic::getUnannouncedUnlocks()) {
      if (list->getSongByID(id)) {
        unlockSongID = id;
        break;
      }
      engine::log_warning(TAG, "the unlocked song " + id + " is not in the catalogue; it is not announced");
      GameStatic::removeUnannouncedUnlock(id);
    }
  }
  if (unlockSongID.empty()) return;
  engine::log_info(TAG, "unlockSongID :: " + unlockSongID);
  const std::shared_ptr<Song> song = list ? list->getSongByID(unlockSongID) : nullptr;
  if (!song) return;
  if (SongUI* card = unlockSongUI.get()) card->updateInfo(song);
  engine::Node* popup = unlockSongScreen.get();
  if (!popup) return;
  popup->set_active(true);
  // The previous popup ended at full size; without this reset a second one would appear at once
  // instead of growing.
  popup->transform().set_local_scale({0, 0, 0});
  engine::tween_scale(popup, 1.0f, 0.5f);
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->playNewSong();
}

// Works through the waiting unlocks one popup at a time. The id must be removed before it is
// cleared, since the removal needs it, and both must precede the new check, or the same song would
// come up again. With none left, the check returns and the popup stays hidden.
void MainUI::hideUnlockSongScreen() {
  show(unlockSongScreen, false);
  GameStatic::removeUnannouncedUnlock(unlockSongID);
  unlockSongID.clear();
  checkAndShowUnlockSong();
}

void MainUI::playUnlockSong() {
  ListSongController* list = listSongController.get();
  const std::shared_ptr<Song> song = list ? list->getSongByID(unlockSongID) : nullptr;
  if (!song) {
    engine::log_error(TAG, "Song :: " + unlockSongID + " undefined!!!");
    return;
  }
  // Returning before anything is changed keeps the popup open and the unlock waiting while another
  // start is under way.
  if (SongUI::StartOnItsWay()) return;
  show(unlockSongScreen, false);
  GameStatic::removeUnannouncedUnlock(unlockSongID);
  unlockSongID.clear();
  const engine::Handle<MainUI> self(this);
  // The callback may run after this method has returned, so it holds its own reference to the
  // song, unlockSongID being empty by then, and a weak handle to the menu, which may be gone.
  auto start = [self, song] {
    if (MainUI* menu = self.get()) menu->loadNewGame(song);
  };
  // The hub checks the song's files first; a song that cannot play is logged there and not started.
  if (GameStatic* hub = GameStatic::ins.get()) hub->PlaySong(song, start);
  else start();
}

// Refills the visible cells only: enough when locks, stars or favourites changed, not when rows
// were added or removed.
void MainUI::reloadSongList() {
  if (ListSongController* list = listSongController.get()) list->reload();
}

/* GAME VIEW */

bool MainUI::loadNewGame(const std::shared_ptr<Song>& song, const std::string& /*name*/, bool /*flag*/) {
  if (!song) {
    engine::log_error(TAG, "no song to start a game of");
    return false;
  }
  // The round is set up by its own scene, from the level flow this start fills; nothing of the
  // screen changes unless the start is taken.
  const DifficultMode difficulty =
      LevelController::ins ? LevelController::ins->gameDifficultMode : DifficultMode::normal;
  if (!SongUI::StartSong(song, difficulty, false, *this)) return false;
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->playGameMusic();
  GameStatic* hub = GameStatic::ins.get();
  if (hub) {
    // A new round begins with no revivals used. loadOldGame leaves both fields alone because it
    // continues a round.
    hub->numberRevival = 0;
    hub->revivalRestart = false;
  }
  hideMainMenu();
  // Clears the score of the previous round from the display, without a pulse.
  updateScore(0, false);
  if (hub) {
    hub->currentScreen = ScreenType::GAME_SCREEN;
    hub->isFirstTime = false;
  }
  updateBottomInfo(song->songName, song->id);
  show(bottomInfo, true);
  // Reached only once StartSong has accepted the song, so a refused start does not replace the
  // last-played song.
  GameStatic::setLastSongID(song->id);
  show(gameUIContainer, true);
  logLevelStart(song->id);
  return true;
}

void MainUI::logLevelStart(const std::string& songID) {
  // The index is the position among the built-in songs, so a song outside them is logged as -1.
  engine::log_info(TAG, "TryToLogLevelStart index " + std::to_string(ListSongController::GetSongIndex(songID)));
}

bool MainUI::loadOldGame() {
  GameStatic* hub = GameStatic::ins.get();
  GameController* round = hub ? hub->gameController.get() : nullptr;
  if (!round) {
    // Hiding the menu with no round behind it would leave a blank screen the back key cannot leave.
    engine::log_warning(TAG, "no round to go back to; the menu stays");
    return false;
  }
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->playGameMusic();
  hideMainMenu();
  round->loadOldGame();
  hub->currentScreen = ScreenType::GAME_SCREEN;
  hub->isFirstTime = false;
  return true;
}

/* COUNTERS AND SETTINGS */

namespace {

void pulse(const engine::Handle<engine::Animator>& animator) {
  if (engine::Animator* a = animator.get()) a->play("ScoreAnimation");
}

}  // namespace

void MainUI::updateScore(int score, bool animate) {
  if (scoreText) scoreText->text = std::to_string(score);
  // A score of 0 is written but does not pulse, even when animation is asked for.
  if (animate && score > 0) pulse(scoreAnim);
}

void MainUI::updateHighScore(int score, bool /*animate*/) {
  if (highScoreText) highScoreText->text = std::to_string(score);
}

// The count is shown with a leading x: 12 becomes "x12".
void MainUI::updateNumberDiamond(int count, bool animate) {
  // Built by append: GCC 12's release build warns falsely (-Wrestrict) on a literal + a temporary string.
  if (numberDiamondText) numberDiamondText->text = std::string("x").append(std::to_string(count));
  if (animate) pulse(numberDiamondAnim);
}

void MainUI::updateNumberBall(int count, bool animate) {
  if (numberBallText) numberBallText->text = std::string("x").append(std::to_string(count));
  if (animate) pulse(numberBallAnim);
}

void MainUI::PlayBoxTouchedStateTextEffect(JudgeState rating, const std::string& text) {
  if (TextScoreBonusEffect* effect = boxTouchedStateText.get()) effect->PlayEffectByState(rating, text);
}

// The best score is read once, at this call, so a record set during the round does not change the
// bar until the next call.
void MainUI::updateBottomInfo(const std::string& songName, const std::string& songID) {
  if (nameSongBottom) nameSongBottom->text = menu_texts::TEXT_BOTTOM_SONG + songName;
  if (highScoreBottom)
    highScoreBottom->text = menu_texts::TEXT_BOTTOM_BEST + std::to_string(GameStatic::getHighScore(songID));
}

void MainUI::increaseSpeed() {
  engine::Engine* eng = engine::Engine::current();
  if (!eng) return;
  // Tells on_destroy that the time scale is this screen's to restore; without the flag it leaves
  // the clock alone. The scale is set, not multiplied, so a second call keeps it at 2.
  timeScaleChanged_ = true;
  eng->clock().set_time_scale(2.0f);
}

void MainUI::HandleGameErrorHappened() {
  // The menu comes back once the player has read why the game stopped.
  const engine::Handle<MainUI> self(this);
  // The toast may outlast this screen, so its callback checks the weak handle before using the
  // menu.
  ShowMenuToast(menu_texts::TOAST_NETWORK, [self] {
    if (MainUI* menu = self.get()) menu->backToMainMenu();
  });
}

void MainUI::toggleMusicSetting() {
  // The new value is worked out once and given to the store, the label and the sounds, so the
  // three agree.
  const bool on = !GameStatic::isMusicEnabled();
  GameStatic::saveMusicSetting(on);
  if (musicSettingText) musicSettingText->text = on ? menu_texts::TEXT_MUSIC_ON : menu_texts::TEXT_MUSIC_OFF;
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->setMusic(on);
}

void MainUI::toggleSoundSetting() {
  const bool on = !GameStatic::isSoundEnabled();
  GameStatic::saveSoundSetting(on);
  if (soundSettingText) soundSettingText->text = on ? menu_texts::TEXT_SOUND_ON : menu_texts::TEXT_SOUND_OFF;
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->setSound(on);
}

void MainUI::toggleOpponentNotesSetting() {
  const bool on = !SettingController::isDisplayOpNote();
  SettingController::setDisplayOpNote(on);
  if (opponentNotesSettingText)
    opponentNotesSettingText->text = on ? menu_texts::TEXT_OPPONENT_NOTES_ON : menu_texts::TEXT_OPPONENT_NOTES_OFF;
}

void MainUI::showTutorial() {
  GameStatic::setTutorial(1);
  if (GameStatic* hub = GameStatic::ins.get())
    if (Tutorial* help = hub->tutorial.get()) help->show();
}

void MainUI::showLeaderBoard() {
  // Without a connection, the press only asks for one and returns; this method does not go on to
  // open the board.
  if (GameStatic::IsConnectedGooglePlayService) {
    engine::log_info(TAG, "Show LeaderBoard");
    GameStatic::ShowLeaderboardScreen();
    return;
  }
  engine::log_info(TAG, "Unable connect to google play service, will connect again");
  GameStatic::ConnectToGooglePlayService();
}

void MainUI::contactSupport() { engine::app_services().open_url(SUPPORT_URL); }

void MainUI::openStore() { engine::app_services().open_url(SUPPORT_URL); }

void MainUI::OpenDevSite() { engine::app_services().open_url(GameConstants::DEV_PAGE_URL()); }
