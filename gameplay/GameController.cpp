// The round controller's set-up, count-in, pause and resume; the per-frame field and spawning,
// the touches and judging and the endings are in the other GameController*.cpp files.
#include "gameplay/GameController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/AudioManager2.h"
#include "audio/MusicController.h"
#include "catalogue/PlayCounter.h"
#include "characters/Character.h"
#include "characters/Dialog.h"
#include "core/DebugList.h"
#include "core/GameConstants.h"
#include "core/GameStatic.h"
#include "effects/ImageAnimate.h"
#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "gameplay/GameControllerParts.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapData.h"
#include "gameplay/MapTemplates.h"
#include "services/AdsManager.h"
#include "ui/AlphaLoading.h"

using namespace round_parts;

namespace {

constexpr float BUILT_IN_SCREEN_ASPECT = 0.6f;

}  // namespace

namespace round_parts {

std::string FloatText(float value) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

float DefaultBoxSpeed() {
  constexpr float BUILT_IN_BOX_SPEED = 8.0f;
  const float speed = GameConstants::DEFAULT_BOX_SPEED;
  if (std::isfinite(speed) && speed > 0) return speed;
  static bool warned = false;
  if (!warned) {
    warned = true;
    engine::log_warning(TAG, "DEFAULT_BOX_SPEED " + FloatText(speed) + " is not a positive speed; using " +
                                 FloatText(BUILT_IN_BOX_SPEED));
  }
  return BUILT_IN_BOX_SPEED;
}

float BoxSize() {
  constexpr float BUILT_IN_BOX_SIZE = 1.6f;
  const float size = GameConstants::DEFAULT_BOX_SIZE;
  return std::isfinite(size) && size > 0 ? size : BUILT_IN_BOX_SIZE;
}

LevelController* Flow() { return LevelController::ins.get(); }

AudioManager2* Sounds() { return AudioManager2::Instance(); }

}  // namespace round_parts

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::PREPARING:
      return "PREPARING";
    case GameState::PLAYING:
      return "PLAYING";
    case GameState::PAUSE:
      return "PAUSE";
    case GameState::GAME_OVER:
      return "GAME_OVER";
    case GameState::PRE_GAME_OVER:
      return "PRE_GAME_OVER";
  }
  return "?";
}

/* LIFECYCLE */

void GameController::on_create() {
  THIS = engine::Handle<GameController>(this);
  IGameController::SetLive(this);
  // The frame rate is the frame loop's (60 frames a second unless the app is told otherwise).
}

void GameController::on_start() {
  // Fit the view: at least CAMERA_HALF_WIDTH units each side of the centre; wider screens keep
  // the half-height of the widest allowed aspect and show more.
  engine::Camera* camera = mainCamera.get();
  float oldSize = camera ? camera->orthographic_size : 1.0f;
  float newSize = oldSize;
  if (camera) {
    float aspect = std::min(camera->aspect(), GameConstants::MAX_SCREEN_ASPECT);
    if (!(aspect > 0) || !std::isfinite(aspect)) {
      engine::log_warning(TAG, "camera aspect " + FloatText(aspect) + " cannot size the view; using " +
                                   FloatText(BUILT_IN_SCREEN_ASPECT));
      aspect = BUILT_IN_SCREEN_ASPECT;
    }
    newSize = CAMERA_HALF_WIDTH / aspect;
    camera->orthographic_size = newSize;
  } else {
    engine::log_error(TAG, "the round scene gives no camera; the view is not fitted and touches are not read");
  }
  // In test mode the bottom marker sits lower, so boxes are judged closer to the edge.
  if (GameConstants::IS_TEST_MODE)
    if (engine::Node* bottom = bottom1Transform.get()) {
      const engine::Vec3 p = bottom->transform().local_position();
      bottom->transform().set_local_position({p.x, -2.85f, p.z});
    }
  // The round plays the level flow's current song; without one there is nothing to set up.
  LevelController* flow = Flow();
  std::shared_ptr<Song> song = flow ? flow->GetCurrentSong() : nullptr;
  if (!song) {
    engine::log_error(TAG, flow ? "the level flow has no current song; the round cannot be set up"
                                : "no level flow exists; the round cannot be set up");
    loadFailed_ = true;
    return;
  }
  initGame(*song, "", false);
  // Scale the stage to the fitted view, measure how far the boxes travel, start afresh.
  FitStageToCamera(oldSize, newSize);
  ComputeDistanceMoving();
  _Replay();
  // The round is on screen: drop the loading overlay, show the score, stop the menu music and
  // hide the banner.
  if (AlphaLoading* loading = AlphaLoading::Current()) loading->EndLoading();
  ShowScoreInfo();
  if (AudioManager2* sounds = Sounds()) sounds->StopBGM();
  if (AdsManager* ads = AdsManager::Instance()) ads->hideBannerView();
  // Tell the analytics that a round has started.
  SendProgression(0, false);
}

void GameController::on_destroy() {
  engine::kill_tweens_of(this);
  if (MusicController* music = musicController.get()) {
    if (beatListener_) music->onBPMTick.remove(beatListener_);
    music->Dispose();
  }
  if (HealthBar* bar = healthBar.get())
    if (healthDieListener_) bar->onDie.remove(healthDieListener_);
  beatListener_ = healthDieListener_ = 0;
}

void GameController::FitStageToCamera(float oldSize, float newSize) {
  float k = 1;
  if (oldSize > 0 && std::isfinite(oldSize) && std::isfinite(newSize)) {
    k = newSize / oldSize;
  } else {
    engine::log_warning(TAG, "camera half-height " + FloatText(oldSize) + " cannot scale the stage; keeping it");
  }
  for (engine::Node* marker : {bottom1Transform.get(), topTransform.get()})
    if (marker) marker->transform().set_local_position(marker->transform().local_position() * k);
  if (engine::Node* tap = tTapArea.get())
    tap->transform().set_local_position(engine::Vec3(0, GameConstants::LINE_POSITION_Y, 0) * k);
  if (engine::Node* stage = background.get()) {
    const engine::Vec3 s = stage->transform().local_scale();
    stage->transform().set_local_scale({s.x * k, s.y * k, s.z * k});
  }
}

void GameController::ComputeDistanceMoving() {
  engine::Node* lane0 = defaultBoxPos.empty() ? nullptr : defaultBoxPos.front().get();
  if (!lane0 || !tTapArea) {
    engine::log_error(TAG, "the round has no lane markers or no tap line; boxes cannot be placed");
    distanceMoving = 0;
  } else {
    distanceMoving = lane0->transform().position().y - TapLineY();
  }
  engine::log_info(TAG, "distanceMoving :: " + FloatText(distanceMoving));
}

/* ROUND SET-UP */

void GameController::initGame(const Song& song, const std::string& /*text*/, bool /*flag*/) {
  // Load the song's notes and music; the music controller calls startGame once they are ready.
  songID = song.id;
  currentSong_ = std::make_shared<const Song>(song);
  loadFailed_ = false;
  MusicController* music = musicController.get();
  if (music) {
    music->Init(song, this);  // a note file that fails is reported again by LoadMusic
    music->LoadMusic(song);
  } else {
    engine::log_error(TAG, "the round scene gives no music controller; the song cannot play");
    loadFailed_ = true;
  }

  // Place the song's stage (its map, with the singers) under the background.
  if (engine::Node* stage = background.get()) {
    const std::string name = StageTemplateFor(song);
    engine::Node* map = engine::instantiate(name, stage);
    if (map) {
      map->set_active(true);
      mapData = engine::Handle<MapData>(map->get_component<MapData>());
      if (!mapData) engine::log_error(TAG, "the map " + name + " has no MapData; the round plays without singers");
    } else {
      engine::log_error(TAG, "no map " + name + "; the round plays without a stage");
      mapData.reset();
    }
  }
  MapData* map = mapData.get();

  // Build the tap line from the map's template when it names one, else from the round's default.
  std::string tapTemplate = gDefaultTapArea;
  if (map && map->tapArea && engine::has_template(map->tapArea->name())) tapTemplate = map->tapArea->name();
  if (engine::Node* old = tTapArea.get()) engine::destroy(old);
  engine::Node* tap = engine::instantiate(tapTemplate, node());
  if (tap) {
    tap->transform().set_position({0, GameConstants::LINE_POSITION_Y, 0});
    tap->transform().set_local_rotation(0);
    tTapArea = engine::Handle<engine::Node>(tap);
    listTouchEffect.clear();
    for (ImageAnimate* anim : tap->get_components_in_children<ImageAnimate>(true)) listTouchEffect.emplace_back(anim);
  } else {
    engine::log_error(TAG, "no tap line template " + tapTemplate + "; touches cannot be judged");
  }

  // Take the map's box templates when it names registered ones.
  if (map) {
    if (map->shortNote && engine::has_template(map->shortNote->name())) boxSquareTemplate = map->shortNote->name();
    if (map->longNote && engine::has_template(map->longNote->name())) boxSquareLongTemplate = map->longNote->name();
  }

  // Swap the singers when the player chose it and the song allows it; otherwise the swap is off
  // from now on.
  if (LevelController* flow = Flow()) {
    if (flow->isSwapCharacter && song.IsSwapCharacterUnlocked()) {
      if (map) map->SwapCharacter();
    } else {
      flow->isSwapCharacter = false;
    }
  }

  // The singers keep the music's beat.
  if (music) {
    if (beatListener_) music->onBPMTick.remove(beatListener_);
    std::vector<engine::Handle<Character>> singers;
    if (map) {
      singers.push_back(map->myPlayer);
      singers.push_back(map->opPlayer);
      if (map->cheerPlayer && map->cheerPlayer.get() != map->opPlayer.get()) singers.push_back(map->cheerPlayer);
    }
    beatListener_ = music->onBPMTick.add([singers](int bpm) {
      for (const auto& singer : singers)
        if (Character* c = singer.get()) c->Idle(bpm);
    });
  }

  // The health bar starts half full and ends the round when it empties.
  if (HealthBar* bar = healthBar.get()) {
    if (healthDieListener_) bar->onDie.remove(healthDieListener_);
    engine::Handle<GameController> self(this);
    healthDieListener_ = bar->onDie.add([self] {
      if (GameController* round = self.get()) round->PreGameOver();
    });
    bar->Reset(map);
  }

  // Play the map's start animations before the count-in; without any the round is ready at once.
  if (!map || map->listStartAnimation.empty()) {
    isReadyToStart = true;
  } else {
    isReadyToStart = false;
    start_routine(PlayStartAnimations());
  }
}

std::string GameController::StageTemplateFor(const Song& song) const {
  // A song from the server or the online list has no stage of its own: it borrows one.
  if (const LevelController* flow = Flow())
    if (std::shared_ptr<Song> lender = flow->StageLenderFor(song)) return MapTemplateName(lender->id);
  return MapTemplateName(song.id);
}

engine::Routine GameController::PlayStartAnimations() {
  MapData* map = mapData.get();
  using Objects = std::vector<engine::Handle<engine::Node>>;
  const Objects list = map ? map->listStartAnimation : Objects{};
  for (const auto& anim : list) co_await RunAnimation(anim);
  if (!isStarted) startGame(1);
}

engine::Routine GameController::RunAnimation(engine::Handle<engine::Node> object) {
  engine::Node* target = object.get();
  engine::Animator* animator = target ? target->get_component<engine::Animator>() : nullptr;
  Dialog* dialog = target ? target->get_component<Dialog>() : nullptr;
  if (animator) {
    target->set_active(true);
    const float speed = animator->current_state_speed();
    const float length = animator->first_clip_length();
    co_await engine::wait_seconds(speed > 0 ? length / speed : length);
    if (engine::Node* still = object.get()) still->set_active(false);
  } else if (dialog) {
    dialog->Load(Dialog::ResourceFor(songID));
    // A box that is destroyed (the scene left) counts as finished too.
    co_await engine::wait_until([object] {
      const engine::Node* n = object.get();
      return !n || !n->active_self();
    });
  } else {
    engine::log_error(TAG, "Thieu component Dialog");
  }
  isReadyToStart = true;
}

void GameController::_Replay() {
  resetSpeed();
  ClearField(true);
  numbers.passedBoxCount = 0;
  numbers.score = 0;
  PlayCounter::IncreaseSongPlayCount();
  // Every start but a revival's restart begins a song's game afresh; a revival's restart carries
  // its count on, or the cap on revivals would never be reached.
  if (GameStatic* hub = GameStatic::ins.get()) {
    if (!hub->revivalRestart) hub->numberRevival = 0;
    hub->revivalRestart = false;
  }
  isRevival = false;
  safePositionY = 1000;
  numbers.perfectCombo = 0;
  numbers.missCount = 0;
  numbers.judgeCounts = {};
  loseStarted_ = false;
}

void GameController::replay() {
  _Replay();
  if (MusicController* music = musicController.get()) music->SetCanStartGame(true);
}

/* START, COUNT-IN, PAUSE */

void GameController::startGame(int mode) {
  if (!isReadyToStart) return;
  MusicController* music = musicController.get();
  if (mode != 2 && !(music && music->CanStartGame())) return;
  isStarted = true;
  bool afterPause = false;
  if (mode <= 0) {
    afterPause = isRevival;
  } else {
    if (music) music->SetCanGenerateNextNote(true);
  }
  startCountIn_ = start_routine(StartCountIn(afterPause));
}

engine::Routine GameController::StartCountIn(bool afterPause) {
  co_await engine::end_of_frame();
  // Only the newest count-in may start the music: an older wait still running would start it
  // in the middle of this one.
  if (waitAndPlay_) stop_routine(waitAndPlay_);
  const float wait = afterPause ? 3.0f : std::fabs(3.0f - timeMoving);
  waitAndPlay_ = start_routine(WaitAndPlay(wait, afterPause));
  if (GameUI* ui = gameUI.get()) ui->StartGameCount();
}

engine::Routine GameController::WaitAndPlay(float seconds, bool afterPause) {
  co_await engine::wait_seconds(seconds);
  // A pause holds the round; a round that is over stays over.
  if (gameState == GameState::PAUSE || gameState == GameState::GAME_OVER || gameState == GameState::PRE_GAME_OVER)
    co_return;
  gameState = GameState::PLAYING;
  MusicController* music = musicController.get();
  if (afterPause) {
    if (music) music->PlayMusic();
    co_return;
  }
  currentTimeMusic = static_cast<float>(timeWaitBeforeStart);  // the field moves from the next frame
  co_await engine::wait_seconds(timeMoving);
  // Only a round still playing gets its music (a pause, or a round ended meanwhile, has none).
  if (gameState == GameState::PLAYING)
    if (MusicController* m = musicController.get()) m->PlayMusic();
}

void GameController::PauseGame() {
  if (gameState != GameState::PLAYING && gameState != GameState::PREPARING) {
    engine::log_info(TAG, std::string("PauseGame ignored in ") + GameStateName(gameState));
    return;
  }
  gameState = GameState::PAUSE;
  if (MusicController* music = musicController.get()) music->PauseMusic();
}

void GameController::ResumeGame() {
  if (gameState != GameState::PAUSE) {
    // A round that is over or still counting in is not restarted by a resume.
    engine::log_info(TAG, std::string("ResumeGame ignored in ") + GameStateName(gameState));
    return;
  }
  gameState = GameState::PREPARING;
  // Not started yet (audio still loading, start animations running): the start will come.
  if (!isStarted) return;
  startCountIn_ = start_routine(StartCountIn(movingTime > 0));
}

void GameController::on_app_pause(bool paused) {
  if (!IsGameScreen()) return;
  if (paused && gameState == GameState::PLAYING) {
    gameState = GameState::PAUSE;
    if (MusicController* music = musicController.get()) music->PauseMusic();
  } else if (!paused && gameState == GameState::PAUSE) {
    ResumeGame();
  }
}

bool GameController::IsGameScreen() const {
  // Started straight into the round there is no hub: the round is what shows.
  const GameStatic* hub = GameStatic::ins.get();
  return !hub || hub->currentScreen == ScreenType::GAME_SCREEN;
}

void GameController::OnSongLoadFailed(const std::string& reason) {
  loadFailed_ = true;
  engine::log_error(TAG, "the round of song " + songID + " cannot start: " + reason);
  if (AlphaLoading* loading = AlphaLoading::Current()) loading->EndLoading();
}
