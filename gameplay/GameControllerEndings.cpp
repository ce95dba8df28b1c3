// The round controller's endings: the song's end and the next or previous song, the lost round
// and its replay screen, the way home, the scene changes behind an advert, and the analytics of
// the round's progress.
#include "audio/AudioManager2.h"
#include "audio/MusicController.h"
#include "core/GameAnalytics.h"
#include "core/GameStatic.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/services/analytics.h"
#include "engine/services/app_services.h"
#include "gameplay/GameController.h"
#include "gameplay/GameControllerParts.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapData.h"
#include "gameplay/RoundEndMenu.h"
#include "services/AdsManager.h"
#include "services/SceneFlow.h"

using namespace round_parts;

namespace {

// The scene changes of these endings come through here: the reload of the round, the way home and
// the level selection. Without a current scene tree it returns without loading, and the caller is
// not told.
void LoadSceneOrRound(const std::string& name) {
  engine::SceneTree* tree = engine::SceneTree::current();
  if (!tree) return;
  if (!engine::has_scene(name)) {
    // A scene this build does not carry: the round is always there, so the player is never stuck.
    engine::log_error(TAG,
                      "scene " + name + " is not part of this build; loading " + std::string(GAME_SCENE) + " instead");
    tree->load_scene(GAME_SCENE);
    return;
  }
  tree->load_scene(name);
}

}  // namespace

/* ENDINGS */

void GameController::OnSongEnd() {
  if (gameState == GameState::PRE_GAME_OVER || gameState == GameState::GAME_OVER) return;  // the round is over already
  engine::log_info(TAG, "Song end. Start bonus time");
  // Leaving PLAYING first makes RunField return at its first test from the next frame on, and
  // makes a second OnSongEnd return above, so the ending starts once.
  gameState = GameState::PRE_GAME_OVER;
  MapData* map = mapData.get();
  if (!map || map->listEndAnimation.empty()) {
    isReadyToStart = true;
    AfterSongEnd();
  } else {
    isReadyToStart = false;
    start_routine(PlayEndAnimations());
  }
}

// Runs the end animations one after another, since each RunAnimation is awaited before the next
// begins. The second's wait covers the half-second slide by which FocusCharacter(nullptr) brings
// the stage back to x 0.
engine::Routine GameController::PlayEndAnimations() {
  FocusCharacter(nullptr);
  co_await engine::wait_seconds(1.0f);
  MapData* map = mapData.get();
  using Objects = std::vector<engine::Handle<engine::Node>>;
  // A copy, because the routine is suspended inside the loop: the map may be gone or its list
  // changed by the time the next animation is due. Without a map the list is empty and the ending
  // goes straight on.
  const Objects list = map ? map->listEndAnimation : Objects{};
  for (const auto& anim : list) co_await RunAnimation(anim);
  AfterSongEnd();
}

void GameController::AfterSongEnd() {
  if (RoundEndMenu* menu = roundEndMenu.get()) menu->ShowSongEnd(*this);  // its button goes on with NextLevel
  else NextLevel();
}

void GameController::NextLevel() {
  gameState = GameState::PRE_GAME_OVER;
  // Sent before the flow is asked for the next song, because ProgressionText builds its text from
  // the flow's currentSongId.
  SendProgression(1, true);
  LevelController* flow = Flow();
  if (!flow) {
    engine::log_error(TAG, "NextLevel: no level flow; leaving the round");
    GoToHome();
    return;
  }
  // The score is added before the next song is known, so it counts as well when there is none and
  // the way leads home.
  flow->AddScore(numbers.score);
  std::shared_ptr<Song> next = flow->NextSong();
  if (!next) {
    GoToHome();
    return;
  }
  if (flow->gameMode == GameMode::StoryMode) GameStatic::setSongStatus(next->id, 1);
  scene_flow::StartOverlay();
  start_routine(ReloadAfterAd());
}

// Mirrors NextLevel but sends no progress event, as going back does not complete the song.
void GameController::PreviousLevel() {
  gameState = GameState::PRE_GAME_OVER;
  LevelController* flow = Flow();
  if (!flow) {
    GoToHome();
    return;
  }
  flow->AddScore(numbers.score);
  if (!flow->PreviousSong()) {
    GoToHome();
    return;
  }
  scene_flow::StartOverlay();
  start_routine(ReloadAfterAd());
}

// The caller has started the overlay already; the second's wait gives it time before the advert.
// The callback captures nothing, so it does not depend on this controller when it runs.
engine::Routine GameController::ReloadAfterAd() {
  co_await engine::wait_seconds(1.0f);
  scene_flow::AdThen(
      *this,
      [] {
        if (AudioManager2* sounds = Sounds()) sounds->StopBGM();
        LoadSceneOrRound(GAME_SCENE);
      },
      true);
}

void GameController::ReloadScene() {
  if (AudioManager2* sounds = Sounds()) sounds->StopBGM();
  LoadSceneOrRound(GAME_SCENE);
}

// The count and the flag go to GameStatic before the reload, because the round scene is loaded
// anew and this controller's own fields do not carry them over.
void GameController::ReviveRound() {
  if (GameStatic* hub = GameStatic::ins.get()) {
    ++hub->numberRevival;
    hub->revivalRestart = true;
  }
  ReloadScene();
}

void GameController::PreGameOver() {
  LevelController* flow = Flow();
  std::shared_ptr<Song> current = flow ? flow->GetCurrentSong() : nullptr;
  // Without a flow or a current song the controller's own songID decides, so the tutorial is still
  // recognised.
  const std::string currentId = current ? current->id : songID;
  if (currentId == TUTORIAL_ID) return;  // the tutorial cannot be lost
  // The death event comes with every decrease that leaves the bar empty, and several misses
  // can land in one frame: the round is lost once.
  if (loseStarted_ || gameState == GameState::GAME_OVER || gameState == GameState::PRE_GAME_OVER) return;
  loseStarted_ = true;
  engine::log_info(TAG, "PreGameOver");
  // A miss inside HandleTouches can lead here; the new state makes its loop drop the remaining
  // touches of the frame.
  gameState = GameState::GAME_OVER;
  boxNumPool.ReturnAllObjects();
  start_routine(PlayLoseAnimations());
  if (MusicController* music = musicController.get()) music->PauseMusic();
  if (AudioManager2* sounds = Sounds()) sounds->PlayBGMusic("loseTheme");
  SendProgression(2, true);
  engine::app_services().vibrate(engine::HapticPulse::HEAVY);
}

// Same course as PlayEndAnimations, with the map's lose list. The menu has precedence over the
// GameUI screen; with neither, the round stays in GAME_OVER.
engine::Routine GameController::PlayLoseAnimations() {
  FocusCharacter(nullptr);
  co_await engine::wait_seconds(1.0f);
  MapData* map = mapData.get();
  using Objects = std::vector<engine::Handle<engine::Node>>;
  const Objects list = map ? map->listLoseAnimation : Objects{};
  for (const auto& anim : list) co_await RunAnimation(anim);
  if (RoundEndMenu* menu = roundEndMenu.get())
    menu->ShowLostRound(*this);  // the revival offer (the scene's replay screen) or the results
  else if (GameUI* ui = gameUI.get()) ui->ShowReplayScreen();
}

void GameController::gameOver() {
  engine::log_info(TAG, "GameOver");
  gameState = GameState::GAME_OVER;
  if (engine::Node* shown = gGameOver.get()) shown->set_active(true);
  if (LevelController* flow = Flow()) flow->AddScore(numbers.score);
  if (AdsManager* ads = AdsManager::Instance()) ads->showBannerView();
}

void GameController::GoToHome() {
  if (AudioManager2* sounds = Sounds()) {
    sounds->StopBGM();
    sounds->PlaySFX("loseConfirm");
  }
  scene_flow::StartOverlay();
  if (AdsManager* ads = AdsManager::Instance()) ads->showBannerView();
  start_routine(GoToHomeCor());
}

engine::Routine GameController::GoToHomeCor() {
  co_await engine::wait_seconds(1.0f);
  const LevelController* flow = Flow();
  // Chosen before the advert and captured by value, so the callback needs neither the flow nor
  // this controller. Story mode leads to HOME_SCENE; another mode, or no flow at all, leads to
  // LEVEL_SELECT_SCENE.
  const std::string target = flow && flow->gameMode == GameMode::StoryMode ? HOME_SCENE : LEVEL_SELECT_SCENE;
  scene_flow::AdThen(
      *this, [target] { LoadSceneOrRound(target); }, true);
}

/* ANALYTICS */

std::string GameController::ProgressionText() const {
  // The number follows the song ID without a separator: "tutorial" with currentSongId 3 gives
  // "tutorial3", and without a flow "tutorial0".
  const LevelController* flow = Flow();
  return songID + std::to_string(flow ? flow->currentSongId : 0);
}

// Kind 0 is START, 1 is COMPLETE and every other value FAIL; NextLevel sends 1 and PreGameOver 2.
// Without a score the optional stays empty, which keeps "no score" apart from a score of 0.
void GameController::SendProgression(int kind, bool withScore) {
  const engine::ProgressionKind k = kind == 0   ? engine::ProgressionKind::START
                                    : kind == 1 ? engine::ProgressionKind::COMPLETE
                                                : engine::ProgressionKind::FAIL;
  GameAnalytics().progression_event(k, ProgressionText(),
                                    withScore ? std::optional<long long>(numbers.score) : std::optional<long long>());
}
