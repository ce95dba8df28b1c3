#pragma once
// GameController: the round controller. One component in the round scene "Game" plays one song
// of the catalogue as a round.
//
// It sets the round up (the song's map "maps/" + id, the tap line, the box templates, the
// music), runs the count-in, moves the note field and spawns one box per section of each row
// the music controller hands out, turns touches into hits, misses and score, and ends the round:
// the song ends (the level flow's next song follows), the health bar empties (a lost round with
// the replay screen), or the player leaves. Every change of round reloads the whole scene.
//
// States (gameState):
//   PREPARING      set up, or waiting in a count-in; the field does not move
//   PLAYING        the field moves, boxes spawn, touches count
//   PAUSE          paused by the player or by the app going to the background
//   GAME_OVER      the round is lost, or the revival offer was refused
//   PRE_GAME_OVER  the song has ended, or the round is moving to another song
// PauseGame acts from PREPARING and PLAYING, ResumeGame only from PAUSE; GAME_OVER and
// PRE_GAME_OVER are left only by a scene change (the P development key excepted, see below).
//
// Field geometry: the lane markers' local height (lane 0) is the spawn row; the tap line is
// tTapArea; the two height markers bottom1Transform and topTransform sit under a parent at
// height 0, and the container boxesContainer sits at world x = 0, so the hit tests may compare a
// touch's world x with a box's local x. Other parts reach the live controller through THIS.
// Main thread only.
//
// The code follows the round's sections: GameController.cpp sets the round up and runs the
// count-in and pause, GameControllerField.cpp the per-frame field and spawning,
// GameControllerTouches.cpp the touches, judging and feedback, GameControllerEndings.cpp the
// endings, GameControllerAutoplay.cpp the autoplay targets; the arithmetic is RoundRules.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/IGameController.h"
#include "core/DebugList.h"
#include "core/Song.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "gameplay/BoxBase.h"
#include "gameplay/IBoxRound.h"
#include "gameplay/JudgeState.h"
#include "gameplay/LaneAutoplay.h"
#include "gameplay/LaneKeys.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/RoundNumbers.h"
#include "gameplay/RoundRules.h"

class MusicController;
class MapData;
class HealthBar;
class GameUI;
class RoundEndMenu;
class ImageAnimate;
class Character;

enum class GameState { PREPARING = 0, PLAYING = 1, PAUSE = 2, GAME_OVER = 3, PRE_GAME_OVER = 4 };

// "PREPARING", "PLAYING", ... for log lines and test messages.
const char* GameStateName(GameState state);

class GameController : public engine::Component, public IGameController, public IBoxRound {
 public:
  /* CONSTANTS */
  static constexpr float PERFECT_DISTANCE = 1.0f;  ///< judgement windows, field units from the tap line
  static constexpr float GOOD_DISTANCE = 2.0f;
  static constexpr float COOL_DISTANCE = 4.0f;
  static constexpr RoundRules::JudgeWindows JUDGE_WINDOWS{PERFECT_DISTANCE, GOOD_DISTANCE, COOL_DISTANCE};
  static constexpr float DEFAULT_BOX_SIZE_OF_NOTE_SINGLE = 2.8f;  ///< a box this tall or taller is long
  static constexpr float CAMERA_HALF_WIDTH = 3.2f;  ///< the view shows at least this much each side of its centre

  /* CLASS-LEVEL */
  static inline engine::Handle<GameController> THIS;  ///< weak: the live controller, none once it is gone
  // While true, misses do not lower the health bar. The debug list keeps the switch (its "kc"
  // command sets it, before or during a round); this is the same flag, not a copy.
  static inline bool& notDie = DebugList::notDie;
  // Development keys N, arrows, R, S and E act only while this is on (the P key always acts).
  // The debug list keeps the switch; the character test driver reads it too.
  static inline bool& developmentKeys = DebugList::developmentKeys;

  /* SCENE FIELDS (set by the scene; read, never written, by the round) */
  engine::Handle<engine::Node> boxesContainer;              ///< weak: holds every box and moves down
  std::string boxSquareTemplate;                            ///< template name of a short box
  std::string boxSquareLongTemplate;                        ///< template name of a long box
  std::string boxNumTxtTemplate;                            ///< template name of a floating score text
  std::string touchEffectTemplate;                          ///< template name of a touch particle
  std::vector<engine::Handle<engine::Node>> defaultBoxPos;  ///< weak: one lane marker per lane, lane 0 first
  engine::Handle<engine::Camera> mainCamera;                ///< weak: orthographic
  engine::Handle<engine::Node> bottom1Transform;            ///< weak: the bottom height marker
  engine::Handle<engine::Node> topTransform;                ///< weak: the top height marker
  std::string gDefaultTapArea;                              ///< template name of the tap line used when a map has none
  engine::Handle<engine::Node> background;  ///< weak: the stage; holds the song's map and slides sideways
  engine::Handle<HealthBar> healthBar;      ///< weak
  engine::Handle<engine::Node> gGameOver;   ///< weak: shown by gameOver(); may be none
  engine::Handle<GameUI> gameUI;            ///< weak
  // Weak: what follows the round (results, revival offer). None: a finished song goes straight
  // on to the next one and a lost round shows gameUI's replay screen.
  engine::Handle<RoundEndMenu> roundEndMenu;
  engine::Handle<MusicController> musicController;  ///< weak
  engine::Handle<MapData> mapData;                  ///< weak: the song's map (the scene's own without background)
  engine::Handle<engine::Node> boxScoreArea;        ///< weak: parent of the floating score texts; none: this object

  /* ROUND FIELDS */
  GameState gameState = GameState::PREPARING;
  RoundNumbers numbers;  ///< score, misses, judgements, the PERFECT run, passed boxes
  std::string songID = "tutorial";
  engine::Handle<engine::Node> tTapArea;                      ///< weak: the tap line made by initGame
  std::vector<engine::Handle<ImageAnimate>> listTouchEffect;  ///< weak: per-lane touch animations
  float boxSpeed = 0;
  float timeMoving = 1;         ///< seconds a box needs from the spawn row to the tap line
  float distanceMoving = 0;     ///< spawn row height minus tap line height
  int timeWaitBeforeStart = 4;  ///< the field clock must pass this before the field moves
  float currentTimeMusic = 0;   ///< the field clock
  float movingTime = 0;         ///< seconds the field has moved since the last clear
  bool isStarted = false;
  bool isReadyToStart = false;
  bool isRevival = false;
  float safePositionY = 1000;
  float gameSpeed = 1;

  /* FIELD */
  float spawnTime = 0;      ///< song time up to which rows are requested
  int spawnedBoxCount = 0;  ///< boxes placed since the last clear; the newest box's id
  int boxInScreenCount = 0;
  engine::Handle<engine::Node> rowAnchor;  ///< weak: the first box of the newest row
  engine::Handle<BoxBase> lastSpawnedBox;  ///< weak: the newest box
  float lastPlayerNoteEnd = -10;
  float lastFocusTime = 0;
  bool isFocusOnOpponent = true;
  std::vector<engine::Handle<engine::Node>> heldBoxes;  ///< weak: boxes under a touch last frame

  /* POOLS (live as long as the controller) */
  ObjectPool boxSquarePool;
  ObjectPool boxSquareLongPool;
  ObjectPool boxNumPool;
  ObjectPool touchEffectPool;

  /* ROUND OPERATIONS */
  // Sets the round up for `song` (the text and the flag are not used).
  void initGame(const Song& song, const std::string& text = "", bool flag = false);
  // Starts the count-in of a fresh round (mode 1), of a resumed one (mode 0 or below), or
  // without asking whether the music may start (mode 2). Refused while start animations run.
  void startGame(int mode) override;
  // PREPARING or PLAYING -> PAUSE, and pauses the music. Any other state: nothing (logged).
  void PauseGame();
  // PAUSE -> PREPARING, then a new count-in when the round has started. Any other state: nothing.
  void ResumeGame();
  void _Replay();
  // _Replay, then lets the music controller start the game again.
  void replay();
  void loadOldGame() {}
  bool isPlaying() const override { return gameState == GameState::PLAYING; }
  bool isPreparing() const { return gameState == GameState::PREPARING; }

  /* ENDINGS AND SCENE CHANGES */
  void OnSongEnd();
  void NextLevel();
  void PreviousLevel();
  // Stops the music channel and loads the scene "Game".
  void ReloadScene();
  // A granted revival: counts it on the hub and reloads the round. The same song starts again and
  // keeps its count, so a song is revived at most MAX_REVIVAL times; a new song starts at 0.
  void ReviveRound();
  // The health bar's death: loses the round, once per round (not in the tutorial).
  void PreGameOver();
  void gameOver();
  void GoToHome();

  /* FIELD (spawning and speed) */
  void resetSpeed();
  // A speed that is not a positive number falls back to DEFAULT_BOX_SPEED with a warning.
  void ChangeSpeed(float speed);
  float GetTrueSpeed() const;
  bool changeGameSpeed(float speed);
  void ClearField(bool destroy);
  // The stage slides so the character's side comes to the middle; none: back to the centre.
  void FocusCharacter(Character* character);
  void UpdateSingerFocus(BoxBase* box);

  /* CALLED BY BOXES (IBoxRound) */
  int RoundScore() const override { return numbers.score; }
  bool HasTapLine() const override { return static_cast<bool>(tTapArea); }
  float ContainerWorldY() const override;
  bool isTriggerEnterTop(const BoxBase* box) const override;
  bool isTriggerEnterBottom1(const BoxBase* box) const override;
  bool isTriggerExitBottom1(const BoxBase* box) const override;
  bool isTriggerPerfect(BoxBase* box) override;
  bool IsBoxTouchLine(const BoxBase* box) const;
  void countBoxInScreen() override { ++boxInScreenCount; }
  void countBoxPass() override { ++numbers.passedBoxCount; }
  JudgeState PlayBoxTouchedEffectText(BoxBase* box) override;
  int GetScoreTouchedBonus(JudgeState state) const override;
  void updateScore(int total) override;
  void TruePressButton(bool isOpponent) override;
  void MissTap(int count) override;
  void GainHealth(int units) override;
  void PlayTouchAnim(int lane) override;
  void StartLoopTouchAnim(int lane) override;
  void StopLoopTouchAnime(int lane) override;
  void addTouchEffect(engine::Vec3 position) override;
  Character* Singer(bool isOpponent) const override;
  void ReturnScoreText(engine::Node* text) override;
  void SetSafePositionY(float y) override { safePositionY = y; }

  /* TOUCHES AND SCORE */
  float GetAccuracy() const;
  // The boxes under the column of `position` (only x is used), lowest first.
  std::vector<BoxBase*> getBoxTouched(engine::Vec3 position, bool onlyLong, bool hold);
  // The lane whose marker is nearest in x (the lower lane on a tie); -1 without markers.
  int GetLanePress(float x) const;
  bool IsPressLine(float y) const;
  void MissPressButton(int lane);
  void playAddScoreText(BoxBase* box, int points);
  int GetScoreBonusBySpeed() const;
  int GetScoreBonusByGameSpeed() const;

  /* QUERIES */
  float TapLineY() const override;  ///< world height of the tap line (0 without one)
  // The difficulty of the level flow (normal without one).
  int DifficultMode() const override;
  // The speed multiple of the current song for the chosen difficulty (1 without a song).
  float SpeedMultiple() const;
  const Song* CurrentSong() const { return currentSong_.get(); }
  // True when the round cannot be played (no song, no music, its note file or audio failed).
  bool LoadFailed() const { return loadFailed_; }
  // The lanes as the keyboard and the autoplay press them; kept in step with the lane markers.
  const LaneKeys& Lanes() const { return laneKeys_; }
  // The player's boxes not yet ended, as autoplay targets: id boxID, the box's lane, its
  // origin's height above the tap line, the field's speed (0 while the field stands) and, for a
  // long box, its height as the hold; in spawn order.
  void CollectAutoplayTargets(std::vector<AutoplayTarget>& out) const;

  /* IGameController */
  void OnSongLoadFailed(const std::string& reason) override;
  float GetBoxSpeed() const override { return boxSpeed; }
  int GetDifficultMode() const override { return DifficultMode(); }
  MusicController* GetMusicController() const override;

 protected:
  void on_create() override;
  void on_start() override;
  void on_update() override;
  void on_destroy() override;
  void on_app_pause(bool paused) override;

 private:
  // Rewrites the information line from this round's numbers and the run's points before it.
  void ShowScoreInfo();
  // "maps/" + the song's id, or a built-in song's stage for a song that has none of its own.
  std::string StageTemplateFor(const Song& song) const;

  /* ROUTINES */
  engine::Routine PlayStartAnimations();
  engine::Routine RunAnimation(engine::Handle<engine::Node> object);
  engine::Routine StartCountIn(bool afterPause);
  engine::Routine WaitAndPlay(float seconds, bool afterPause);
  engine::Routine PlayEndAnimations();
  engine::Routine PlayLoseAnimations();
  engine::Routine ReloadAfterAd();
  engine::Routine GoToHomeCor();

  /* STEPS */
  void FitStageToCamera(float oldSize, float newSize);
  void ComputeDistanceMoving();
  void ReadDevelopmentKeys();
  void RunField();
  void SpawnNextNotes();
  void PlaceBox(NoteList* notes, NoteList* extraNotes, int num, float length, float speed, float size, bool isOpponent,
                int noteId, int rowIndex, bool isShowNote, float startTime);
  void HandleTouches();
  void OnBoxTouchBegan(BoxBase* box, float tapY);
  void OnBoxHold(BoxBase* box, float tapY);
  void OnBoxRelease(BoxBase* box);
  void CheckEmptyTap(float x, float y, const std::vector<engine::Handle<engine::Node>>& frameHeld);
  // The strict band of the hit test, or the loose one tried when the strict one finds nothing.
  RoundRules::HitBand HitBandFor(bool loose) const;
  void ShareLanesWithInput();
  void SendProgression(int kind, bool withScore);
  std::string ProgressionText() const;
  bool IsGameScreen() const;
  // The song has ended and its end animations have played: the results, else the next song.
  void AfterSongEnd();

  std::shared_ptr<const Song> currentSong_;
  engine::RoutineHandle waitAndPlay_;  ///< the count-in's wait; a new count-in stops it
  engine::RoutineHandle startCountIn_;
  bool loseStarted_ = false;  ///< PreGameOver ran for this round
  int healthDieListener_ = 0;
  int beatListener_ = 0;
  int generatedLaneCounter_ = 0;  ///< lanes of generated sections, which carry none
  bool loadFailed_ = false;
  LaneKeys laneKeys_;
  const engine::Input* laneKeysBoundTo_ = nullptr;  ///< weak: only compared, never followed
};
