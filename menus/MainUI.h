#pragma once
// MainUI: the screen controller of the catalogue scene ("LevelSelect"): the four song-list tabs,
// the popup that announces a newly unlocked song and lets the player start it at once, the sound
// and music toggles, the tutorial and the links (store page, support, the makers' page, the
// leaderboard).
//
// When the scene starts it registers with the hub as the main menu, puts the hub on the menu
// screen (so the back key reaches it), and presents the song a round's end left waiting on the
// hub. The round itself lives in the scene "Game": a song's Play, and the popup's Play, start it
// the way a cell does and load that scene. A time scale the screen changes is put back when the
// screen goes. Main thread only.
#include <string>

#include "core/GameStatic.h"
#include "core/MainUIBase.h"
#include "engine/core/object.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"

class ListSongController;
class SongUI;

class MainUI : public MainUIBase, public HubMenu {
 public:
  static inline engine::Handle<MainUI> ins;  ///< the live catalogue menu; none outside "LevelSelect"

  static constexpr const char* TEXT_MUSIC_ON = "Music: On";
  static constexpr const char* TEXT_MUSIC_OFF = "Music: Off";
  static constexpr const char* TEXT_SOUND_ON = "Sound: On";
  static constexpr const char* TEXT_SOUND_OFF = "Sound: Off";
  static constexpr const char* TEXT_BOTTOM_SONG = "Bài hát: ";
  static constexpr const char* TEXT_BOTTOM_BEST = "Điểm cao: ";
  static constexpr const char* TOAST_NETWORK = "Mạng làm sao thế nhể, vui lòng thử lại sau!";
  static constexpr const char* SUPPORT_URL = "https://tapfall.example/support";

  /* FIELDS (set by the scene) */
  engine::Handle<engine::Node> mainMenu, starMenu, mainMenuBack;  ///< weak: the menu panel's pieces
  engine::Handle<engine::Node> bottomInfo, gameUIContainer;       ///< weak: the in-scene game view (unused here)
  engine::Handle<engine::Node> unlockSongScreen;                  ///< weak: the new-song popup
  engine::Handle<engine::Text> musicSettingText, soundSettingText;
  engine::Handle<engine::Text> nameSongBottom, highScoreBottom;
  engine::Handle<engine::Node> tabAllSongs, tabNewsSongs, tabFavoriteSongs, tabYoutubeSongs;  ///< weak: the tabs' marks
  engine::Handle<SongUI> unlockSongUI;  ///< weak: the popup's card
  engine::Handle<ListSongController> listSongController;
  int headerTabDefault = 1;
  int currentTab = -1;

  /* SCREEN AND TABS */
  void selectListSong(int tab);
  void showMainMenu() override;
  void hideMainMenu();
  void backToMainMenu();
  void OnBackButtonClick();  ///< back to mode selection
  void quitGame() override;

  /* NEW-SONG POPUP */
  void checkAndShowUnlockSong() override;
  void playUnlockSong();
  void hideUnlockSongScreen();
  void reloadSongList() override;

  /* COUNTERS AND SETTINGS */
  void updateBottomInfo(const std::string& songName, const std::string& songID);
  void increaseSpeed();  ///< time scale 2 while the screen lives
  void HandleGameErrorHappened();
  void toggleSoundSetting();
  void toggleMusicSetting();
  void showTutorial();
  void showLeaderBoard();
  void contactSupport();
  static void openStore();
  void OpenDevSite();

  /* HubMenu: the catalogue has no results of its own */
  bool isRevivalDialogActive() const override { return false; }
  bool isGameResultActive() const override { return false; }
  void hideRevivalDialog() override {}
  void showGameResult() override {}
  void hideGameResult() override {}

 protected:
  void on_create() override;
  void on_start() override;
  void on_destroy() override;

 private:
  float timeScaleAtStart_ = 1.0f;
  bool timeScaleChanged_ = false;
};
