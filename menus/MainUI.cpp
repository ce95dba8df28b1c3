#include "menus/MainUI.h"

#include "audio/AudioManager2.h"
#include "audio/GameSounds.h"
#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/app_services.h"
#include "engine/tween/node_tweens.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelController.h"
#include "menus/ListSongController.h"
#include "menus/MenuFlow.h"
#include "menus/MenuToast.h"
#include "menus/SongUI.h"
#include "menus/Tutorial.h"

namespace {

constexpr const char* TAG = "MainUI";

void show(const engine::Handle<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.get()) n->set_active(shown);
}

}  // namespace

void MainUI::on_create() { ins = engine::Handle<MainUI>(this); }

void MainUI::on_start() {
  SongUI::ForgetStart();
  if (engine::Engine* eng = engine::Engine::current()) timeScaleAtStart_ = eng->clock().time_scale();
  if (GameStatic* hub = GameStatic::ins.get()) {
    // The hub's back key and unlock rules reach the catalogue through its main menu.
    hub->mainUI = engine::Handle<MainUIBase>(this);
    hub->currentScreen = ScreenType::MAIN_MENU_SCREEN;
  }
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic("menuTheme");
  if (musicSettingText) musicSettingText->text = GameStatic::isMusicEnale() ? TEXT_MUSIC_ON : TEXT_MUSIC_OFF;
  if (soundSettingText) soundSettingText->text = GameStatic::isSoundEnale() ? TEXT_SOUND_ON : TEXT_SOUND_OFF;
  selectListSong(headerTabDefault);
  menu_flow::EndOverlay();
  // A song unlocked at the end of the last round waited on the hub for this screen.
  if (GameStatic* hub = GameStatic::ins.get(); hub && !hub->pendingUnlockSongID.empty()) {
    unlockSongID = hub->pendingUnlockSongID;
    hub->pendingUnlockSongID.clear();
    checkAndShowUnlockSong();
  }
}

void MainUI::on_destroy() {
  if (ins.get() == this) ins = {};
  // A faster game the screen asked for ends with the screen.
  if (timeScaleChanged_)
    if (engine::Engine* eng = engine::Engine::current()) eng->clock().set_time_scale(timeScaleAtStart_);
}

/* SCREEN AND TABS */

void MainUI::selectListSong(int tab) {
  if (tab == currentTab) return;
  currentTab = tab;
  if (tab != ListSongController::ALL_SONGS && tab != ListSongController::FAVOURITE_SONGS &&
      tab != ListSongController::YOUTUBE_SONGS && tab != ListSongController::NEWS_SONGS)
    return;
  show(tabAllSongs, tab == ListSongController::ALL_SONGS);
  show(tabFavoriteSongs, tab == ListSongController::FAVOURITE_SONGS);
  show(tabYoutubeSongs, tab == ListSongController::YOUTUBE_SONGS);
  show(tabNewsSongs, tab == ListSongController::NEWS_SONGS);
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
  if (ListSongController* list = listSongController.get()) list->reloadData();
}

void MainUI::hideMainMenu() {
  show(starMenu, false);
  show(mainMenu, false);
  show(mainMenuBack, false);
}

void MainUI::backToMainMenu() {
  show(bottomInfo, false);
  showMainMenu();
}

void MainUI::OnBackButtonClick() {
  menu_flow::StartOverlay();
  menu_flow::LoadScene(MODE_SELECT_SCENE);
}

void MainUI::quitGame() { engine::app_services().quit(); }

/* NEW-SONG POPUP */

void MainUI::checkAndShowUnlockSong() {
  engine::log_info(TAG, "unlockSongID :: " + unlockSongID);
  if (unlockSongID.empty()) return;
  ListSongController* list = listSongController.get();
  const std::shared_ptr<Song> song = list ? list->getSongByID(unlockSongID) : nullptr;
  if (!song) return;
  if (SongUI* card = unlockSongUI.get()) card->updateInfo(song);
  engine::Node* popup = unlockSongScreen.get();
  if (!popup) return;
  popup->set_active(true);
  popup->transform().set_local_scale({0, 0, 0});
  engine::tween_scale(popup, 1.0f, 0.5f);
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->playNewSong();
}

void MainUI::hideUnlockSongScreen() {
  show(unlockSongScreen, false);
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
  if (SongUI::StartOnItsWay()) return;
  show(unlockSongScreen, false);
  unlockSongID.clear();
  const DifficultMode difficulty =
      LevelController::ins ? LevelController::ins->gameDifficultMode : DifficultMode::normal;
  const engine::Handle<MainUI> self(this);
  auto start = [self, song, difficulty] {
    if (MainUI* menu = self.get()) SongUI::StartSong(song, difficulty, false, *menu);
  };
  // The hub checks the song's files first; a song that cannot play is logged there and not started.
  if (GameStatic* hub = GameStatic::ins.get()) hub->PlaySong(song, start);
  else start();
}

void MainUI::reloadSongList() {
  if (ListSongController* list = listSongController.get()) list->reload();
}

/* COUNTERS AND SETTINGS */

void MainUI::updateBottomInfo(const std::string& songName, const std::string& songID) {
  if (nameSongBottom) nameSongBottom->text = TEXT_BOTTOM_SONG + songName;
  if (highScoreBottom) highScoreBottom->text = TEXT_BOTTOM_BEST + std::to_string(GameStatic::getHighScore(songID));
}

void MainUI::increaseSpeed() {
  engine::Engine* eng = engine::Engine::current();
  if (!eng) return;
  timeScaleChanged_ = true;
  eng->clock().set_time_scale(2.0f);
}

void MainUI::HandleGameErrorHappened() {
  ShowMenuToast(TOAST_NETWORK);
  backToMainMenu();
}

void MainUI::toggleMusicSetting() {
  const bool on = !GameStatic::isMusicEnale();
  GameStatic::saveMusicSetting(on);
  if (musicSettingText) musicSettingText->text = on ? TEXT_MUSIC_ON : TEXT_MUSIC_OFF;
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->setMusic(on);
}

void MainUI::toggleSoundSetting() {
  const bool on = !GameStatic::isSoundEnale();
  GameStatic::saveSoundSetting(on);
  if (soundSettingText) soundSettingText->text = on ? TEXT_SOUND_ON : TEXT_SOUND_OFF;
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->setSound(on);
}

void MainUI::showTutorial() {
  GameStatic::setTutorial(1);
  if (GameStatic* hub = GameStatic::ins.get())
    if (Tutorial* help = hub->tutorial.get()) help->show();
}

void MainUI::showLeaderBoard() {
  if (GameStatic::IsConnectedGooglePlayService) {
    engine::log_info(TAG, "Show LeaderBoard");
    return;
  }
  engine::log_info(TAG, "Unable connect to google play service, will connect again");
  GameStatic::ConnectToGooglePlayService();
}

void MainUI::contactSupport() { engine::app_services().open_url(SUPPORT_URL); }

void MainUI::openStore() { engine::app_services().open_url(SUPPORT_URL); }

void MainUI::OpenDevSite() { engine::app_services().open_url(GameConstants::DEV_PAGE_URL()); }
