#pragma once
// RoundEndMenu: the main menu's end-of-game role inside the round scene (the catalogue screen
// and its new-song popup live in a scene of their own, "LevelSelect").
//
//   a finished song  the round's end is recorded (below), the results open (GameResult); their
//                    button goes on to the next song (GameController::NextLevel) and a second
//                    one back to the menus, the week's score counted first
//   a lost round     the same record, then the revival offer while the revivals used are
//                    below MAX_REVIVAL, else the results at once; an offer closed without a
//                    revival ends the round for good (GameController::gameOver) and its results'
//                    button leaves for the menus
//
// Recording a round's end: whether it earns an unlock is decided before anything is saved (a
// built-in song whose stored best stars were below the price and whose round reached it); then
// the best score and stars are stored; an earned unlock opens the first locked song after it
// and adds that song to the stored unannounced unlocks (GameStatic::addUnannouncedUnlock), which
// the catalogue announces one after another when it next starts.
//
// It is also the hub's main menu while the round shows (GameStatic::mainUI, when the hub has no
// other): the back key at game over moves from the offer to the results and from the results
// to the menus through it. Main thread only.
#include <string>

#include "core/GameStatic.h"
#include "core/MainUIBase.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

class GameController;
class GameResult;
class GameUI;

class RoundEndMenu : public MainUIBase, public HubMenu {
 public:
  /* FIELDS (set by the scene) */
  engine::Handle<GameResult> gameResult;        ///< weak: the two panels
  engine::Handle<engine::Button> resultButton;  ///< weak: the results panel's button (bound at start)
  engine::Handle<engine::Button> homeButton;    ///< weak: back to the menus after a finished song

  /* ROUND ENDINGS (the round controller calls them) */
  // The song was played to its end: results, then the next song from their button.
  void ShowSongEnd(GameController& round);
  // The round was lost and its lose animations have played: the revival offer or the results.
  void ShowLostRound(GameController& round);
  // The end-of-game handler of a lost round: records the round's end, then opens the offer
  // (revivals left) or the results with the stored best score.
  void showGameOver(const std::string& songName, int score, int stars, const std::string& songId, float speed);
  // Records a round's end (see above); true when it earned an unlock, whose song is then on the
  // hub. Logs "TrackLevelComplete index " or "TrackLevelFail index " and the song's index.
  static bool RecordRoundEnd(const std::string& songId, int score, int stars);

  // What the results show as the game speed: the song's speed multiple for the difficulty times
  // the round's time scale, times 10 (the results divide by 10): 1.2 -> 12.
  static float ShownSpeed(const GameController& round);
  // The stars the round has earned so far (0..3), from the share of the song played.
  static int RoundStars(const GameController& round);

  /* MainUIBase */
  // The round has no unlock panel: an unlock waits for the menus.
  void checkAndShowUnlockSong() override {}
  void reloadSongList() override {}

  /* HubMenu (the back key) */
  void quitGame() override;
  // Leaves the round for the menus, once.
  void showMainMenu() override;
  bool isRevivalDialogActive() const override;
  bool isGameResultActive() const override;
  void hideRevivalDialog() override;
  void showGameResult() override;
  void hideGameResult() override;

 protected:
  void on_create() override;
  void on_start() override;

 private:
  enum class After { NONE, NEXT_SONG, HOME };
  void OnResultButton();
  void OnHomeButton();
  void SetResultButton(After after);

  After after_ = After::NONE;
  bool left_ = false;  ///< the results' way out was taken; a second press does nothing
};

// Builds what follows a round under the round scene's canvas: the results and the revival offer
// (BuildGameResult), the rating prompt (the hub's ratePopup) and the menu. The revival offer is
// the round's replay screen from then on (ui->gReplayScreen, when `ui` is given).
RoundEndMenu* BuildRoundEnd(engine::Node* canvas, GameUI* ui);

// Registers the scenes "ResultsPreview" and "RevivalPreview" (the two panels with sample values,
// for looking at them) and the ball store's cell template. Again is harmless.
void RegisterResultsContent();
