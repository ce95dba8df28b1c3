#pragma once
// MainUI: the screen controller of the catalogue scene ("LevelSelect"): the four song-list tabs,
// the popup that announces a newly unlocked song and lets the player start it at once, the sound
// and music toggles, the tutorial and the links (store page, support, the makers' page, the
// leaderboard).
//
// When the scene starts it registers with the hub as the main menu, puts the hub on the menu
// screen (so the back key reaches it), and presents the song a round's end left waiting on the
// hub. The round itself lives in the scene "Game": a song's Play, and the popup's Play, start it
// the way a cell does and load that scene. The game-view operations (loadNewGame, the counters,
// the hit rating) act on that start and on whatever labels the scene gives them; the catalogue
// has no round of its own to resume or to show results of. A time scale the screen changes is
// put back when the screen goes. Main thread only.
#include <memory>
#include <string>

#include "core/GameStatic.h"
#include "core/MainUIBase.h"
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "gameplay/JudgeState.h"
#include "ui/TabHeader.h"

class ListSongController;
class Song;
class SongUI;
class TextScoreBonusEffect;

class MainUI : public MainUIBase, public HubMenu {
 public:
  static inline engine::Handle<MainUI> ins;  ///< the live catalogue menu; none outside "LevelSelect"

  static constexpr const char* SUPPORT_URL = "https://tapfall.example/support";

  /* FIELDS (set by the scene) */
  engine::Handle<engine::Node> mainMenu, starMenu, mainMenuBack;  ///< weak: the menu panel's pieces
  engine::Handle<engine::Node> bottomInfo, gameUIContainer;       ///< weak: the in-scene game view (unused here)
  engine::Handle<engine::Node> unlockSongScreen;                  ///< weak: the new-song popup
  engine::Handle<engine::Text> musicSettingText, soundSettingText;
  engine::Handle<engine::Text> opponentNotesSettingText;  ///< under the opponent-notes switch
  engine::Handle<engine::Text> nameSongBottom, highScoreBottom;
  engine::Handle<engine::Text> scoreText, highScoreText, numberBallText, numberDiamondText;  ///< weak: counters
  engine::Handle<engine::Animator> scoreAnim, numberBallAnim, numberDiamondAnim;  ///< weak: the counters' pulses
  engine::Handle<TextScoreBonusEffect> boxTouchedStateText;                       ///< weak: a hit rating's flash
  engine::Handle<TabHeader> tabAllSongs, tabNewsSongs, tabFavoriteSongs, tabYoutubeSongs;  ///< weak: the four tabs
  engine::Handle<SongUI> unlockSongUI;                                                     ///< weak: the popup's card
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

  /* GAME VIEW */
  // Starts a free-play round of `song` the way a row's Play does (the difficulty the level flow
  // holds, the first character), with the revivals reset, the menu hidden, the song stored as the
  // last one started and its start logged. The text and the flag are the round's and unused.
  // Refused (false, the menu left as it was) without a song, or while another start is on its way.
  bool loadNewGame(const std::shared_ptr<Song>& song, const std::string& name, bool flag);
  bool loadNewGame(const std::shared_ptr<Song>& song) { return loadNewGame(song, "", false); }
  // Back to the round kept on the hub. The round lives in its own scene, so with none alive
  // (always so on the catalogue) it logs and leaves the menu as it is; false then.
  bool loadOldGame();

  /* COUNTERS AND SETTINGS */
  void updateScore(int score, bool animate);  ///< "ScoreAnimation" when animate and score > 0
  void updateHighScore(int score, bool animate);
  void updateNumberDiamond(int count, bool animate);  ///< "x" + count
  void updateNumberBall(int count, bool animate);     ///< "x" + count
  void PlayBoxTouchedStateTextEffect(JudgeState rating, const std::string& text);
  void updateBottomInfo(const std::string& songName, const std::string& songID);
  void increaseSpeed();  ///< time scale 2 while the screen lives
  // Shows the network-error toast; when it has closed, the main menu comes back.
  void HandleGameErrorHappened();
  void toggleSoundSetting();
  void toggleMusicSetting();
  // Shows or hides the opponent's notes in the next rounds; stored at once.
  void toggleOpponentNotesSetting();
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
  void logLevelStart(const std::string& songID);  ///< "TryToLogLevelStart index " + the song's place

  float timeScaleAtStart_ = 1.0f;
  bool timeScaleChanged_ = false;
};
