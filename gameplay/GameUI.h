#pragma once
// GameUI: the interface layer of the round scene: the count-in before the notes arrive, the
// information line (singer, song, score, misses, accuracy), the pause screen's handlers, the
// replay screen after a lost round and its rewarded-advert revival. It keeps no game state: it
// reads and drives the round controller (through the hub's gameController, else the live
// round) and the level flow.
//
// BuildGameUI builds the whole layer in code on a 640 x 1138 reference canvas and binds its
// buttons to the handlers below. Main thread only.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "gameplay/RoundNumbers.h"

class GameController;
class Song;

class GameUI : public engine::Component {
 public:
  static constexpr float COUNT_STEP_SECONDS = 0.5f;           ///< between two count-in steps
  static constexpr int COUNT_START = 4;                       ///< the counter's first value: five steps
  static constexpr const char* COUNT_SOUND_PREFIX = "count";  ///< + 1..5: the step sounds

  /* FIELDS (set by the scene) */
  engine::Handle<engine::Node> gStartGameCountDown;         ///< weak: holds the count-in
  std::vector<engine::Handle<engine::Node>> listCountDown;  ///< weak: one object per count-in step
  engine::Handle<engine::Node> gReplayScreen;               ///< weak: the replay screen
  engine::Handle<engine::Text> textInfo;                    ///< weak: the information line
  engine::Handle<engine::Node> gPauseScreen;                ///< weak: the pause screen the buttons pass

  /* ROUND CALLS */
  // Starts the count-in: five steps 0.5 s apart (the first 0.5 s after the call) showing the
  // elements at positions 3, 2, 1, 0 and then none, with the sounds "count1" .. "count5"; the
  // count-in object hides right after the fifth. A new count-in replaces one still running.
  void StartGameCount();
  // Rewrites the information line: the singer and name of `song` (none: left blank), `earlier`
  // points of the run's songs before this one plus the round's, its misses and accuracy.
  void UpdateScoreInfo(const RoundNumbers& numbers, long long earlier, const Song* song);
  // Shows the replay screen (after the lose animations).
  void ShowReplayScreen();

  /* BUTTON HANDLERS */
  // Shows `pauseScreen`, then pauses the round.
  void OnPauseButtonClick(engine::Node* pauseScreen);
  // Hides `pauseScreen`, then resumes the round (which counts in again).
  void OnPauseScreenPlayButtonClick(engine::Node* pauseScreen);
  // Leaves the round for the menus.
  void OnPauseScreenExitButtonClick();
  // Asks for a rewarded advert: earned, the round's score goes to the level flow and the round
  // reloads from the start; failed (no advert included) or skipped, the round is over. Once per
  // showing of the replay screen; further presses are ignored.
  void ShowAdsRewardToRevival();

  /* TEXT */
  // "{singer} | {song}\n Score:{total} | Misses:{misses} | Accuracy:{accuracy}%": the total
  // with thousands groups, the accuracy with at most two decimals.
  static std::string FormatScoreInfo(const std::string& singer, const std::string& songName, long long total,
                                     int misses, float accuracy);

  // The round controller: the hub's gameController when set, else the live round; nullptr when none.
  static GameController* Round();

 private:
  engine::Routine CountDown();
  engine::RoutineHandle countRoutine_;
  bool revivalAsked_ = false;  ///< the replay screen's offer was taken up
};

// Builds the in-round interface under `canvas` (a node under a root canvas, normally the round
// scene's canvas): the information line, the pause button, the count-in, the pause screen and the
// replay screen, with their buttons bound. Returns the GameUI, whose fields are all set.
GameUI* BuildGameUI(engine::Node* canvas);

// The round's heads-up band across the top of the screen: the information line, the health bar
// and the judgement text sit on it, and it is drawn above the note field, so the falling boxes
// come out from under it and never cross those texts. Its own root canvas ("HudCanvas") draws
// after the world and before the judgement text and the rest of the interface.
inline constexpr float HUD_BAND_HEIGHT = 300;  ///< reference units down from the safe area's top
inline constexpr int HUD_CANVAS_SORT_ORDER = -2;
engine::Node* BuildHudBand();
