#include "gameplay/GameController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

#include "audio/AudioManager2.h"
#include "audio/MusicController.h"
#include "audio/MusicPlayer.h"
#include "catalogue/PlayCounter.h"
#include "catalogue/SettingController.h"
#include "characters/Character.h"
#include "characters/ImageAnimate.h"
#include "core/DebugList.h"
#include "core/GameConstants.h"
#include "core/GameStatic.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/analytics.h"
#include "engine/platform/app_services.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapData.h"
#include "gameplay/RoundEndMenu.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "services/AdsManager.h"
#include "services/DelayUtils.h"
#include "ui/AlphaLoading.h"

namespace {

constexpr const char* TAG = "GameController";
constexpr const char* TUTORIAL_ID = "tutorial";
constexpr float BUILT_IN_BOX_SPEED = 8.0f;
constexpr float BUILT_IN_BOX_SIZE = 1.6f;
constexpr float BUILT_IN_SCREEN_ASPECT = 0.6f;

// The shortest text that reads back as the same float ("9.6", not "9.600000").
std::string FloatText(float value) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

// The remote table may hold anything; the values that divide must stay usable.
float DefaultBoxSpeed() {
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
  const float size = GameConstants::DEFAULT_BOX_SIZE;
  return std::isfinite(size) && size > 0 ? size : BUILT_IN_BOX_SIZE;
}

LevelController* Flow() { return LevelController::ins.get(); }

AudioManager2* Sounds() { return AudioManager2::Instance(); }

// Analytics of the round: progression events go to the data folder's event file.
engine::Analytics& RoundAnalytics() {
  static engine::JsonLinesAnalytics analytics(engine::files());
  return analytics;
}

void LoadSceneOrRound(const std::string& name) {
  engine::SceneTree* tree = engine::SceneTree::current();
  if (!tree) return;
  if (!engine::has_scene(name)) {
    // The menus of a later build; until they exist the round is the one place to go.
    engine::log_error(TAG, "scene " + name + " is not part of this build; loading " + std::string(GAME_SCENE) +
                               " instead");
    tree->load_scene(GAME_SCENE);
    return;
  }
  tree->load_scene(name);
}

}  // namespace

const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::PREPARING: return "PREPARING";
    case GameState::PLAYING: return "PLAYING";
    case GameState::PAUSE: return "PAUSE";
    case GameState::GAME_OVER: return "GAME_OVER";
    case GameState::PRE_GAME_OVER: return "PRE_GAME_OVER";
  }
  return "?";
}

/* LIFECYCLE */

void GameController::on_create() {
  THIS = engine::Handle<GameController>(this);
  IGameController::SetLive(this);
  // The no-death switch lives in the debug list for the whole run; follow it.
  notDie = DebugList::notDie;
  DebugList::targets.onNotDieChanged = [](bool value) { GameController::notDie = value; };
  DebugList::targets.swapStageCharacters = [] {
    if (GameController* round = GameController::THIS.get())
      if (MapData* map = round->mapData.get()) map->SwapCharacter();
  };
  // The frame rate is the frame loop's (60 frames a second unless the app is told otherwise).
}

void GameController::on_start() {
  // 1. Fit the view: at least CAMERA_HALF_WIDTH units each side of the centre; wider screens
  //    keep the half-height of the widest allowed aspect and show more.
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
  // 2. The test switch lowers the bottom marker.
  if (GameConstants::IS_TEST_MODE)
    if (engine::Node* bottom = bottom1Transform.get()) {
      const engine::Vec3 p = bottom->transform().local_position();
      bottom->transform().set_local_position({p.x, -2.85f, p.z});
    }
  // 3. The level flow's song.
  LevelController* flow = Flow();
  std::shared_ptr<Song> song = flow ? flow->GetCurrentSong() : nullptr;
  if (!song) {
    engine::log_error(TAG, flow ? "the level flow has no current song; the round cannot be set up"
                                : "no level flow exists; the round cannot be set up");
    loadFailed_ = true;
    return;
  }
  initGame(*song, "", false);
  // 4-6.
  FitStageToCamera(oldSize, newSize);
  ComputeDistanceMoving();
  _Replay();
  // 7. The round is on screen.
  if (AlphaLoading* loading = AlphaLoading::Current()) loading->EndLoading();
  if (GameUI* ui = gameUI.get()) ui->UpdateScoreInfo();
  if (AudioManager2* sounds = Sounds()) sounds->StopBGM();
  if (AdsManager* ads = AdsManager::Instance()) ads->hideBannerView();
  // 8.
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
  if (THIS.get() == nullptr || THIS.id() == id()) {
    // Another round may already have taken the hooks; only a round's own are dropped.
    DebugList::targets.onNotDieChanged = nullptr;
    DebugList::targets.swapStageCharacters = nullptr;
  }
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
  engine::Node* lane0 = defaulBoxPos.empty() ? nullptr : defaulBoxPos.front().get();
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
  // 1. The song and its music.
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

  // 2. The song's stage.
  if (engine::Node* stage = background.get()) {
    const std::string name = std::string("maps/") + song.id;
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

  // 3. The tap line: the map's own when it names a template, else the round's default.
  std::string tapTemplate = gDefaultTapArea;
  if (map && map->tapArea && engine::has_template(map->tapArea->name())) tapTemplate = map->tapArea->name();
  if (engine::Node* old = tTapArea.get()) engine::destroy(old);
  engine::Node* tap = engine::instantiate(tapTemplate, node());
  if (tap) {
    tap->transform().set_position({0, GameConstants::LINE_POSITION_Y, 0});
    tap->transform().set_local_rotation(0);
    tTapArea = engine::Handle<engine::Node>(tap);
    listTouchEffect.clear();
    for (ImageAnimate* anim : tap->get_components_in_children<ImageAnimate>(true))
      listTouchEffect.emplace_back(anim);
  } else {
    engine::log_error(TAG, "no tap line template " + tapTemplate + "; touches cannot be judged");
  }

  // 4. Box templates of the map, when it names registered ones.
  if (map) {
    if (map->shortNote && engine::has_template(map->shortNote->name())) boxSquareTemplate = map->shortNote->name();
    if (map->longNote && engine::has_template(map->longNote->name())) boxSquareLongTemplate = map->longNote->name();
  }

  // 5. The character swap, when the song allows it; otherwise it is off from now on.
  if (LevelController* flow = Flow()) {
    if (flow->isSwapCharacter && song.IsSwapCharacterUnlocked()) {
      if (map) map->SwapCharacter();
    } else {
      flow->isSwapCharacter = false;
    }
  }

  // 6. The singers keep the beat.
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

  // 7. The health bar.
  if (HealthBar* bar = healthBar.get()) {
    if (healthDieListener_) bar->onDie.remove(healthDieListener_);
    engine::Handle<GameController> self(this);
    healthDieListener_ = bar->onDie.add([self] {
      if (GameController* round = self.get()) round->PreGameOver();
    });
    bar->Reset(map);
  }

  // 8. Start animations, if any.
  if (!map || map->listStartAnimation.empty()) {
    isReadyToStart = true;
  } else {
    isReadyToStart = false;
    start_routine(PlayStartAnimations());
  }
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
  if (animator) {
    target->set_active(true);
    const float speed = animator->current_state_speed();
    const float length = animator->first_clip_length();
    co_await engine::wait_seconds(speed > 0 ? length / speed : length);
    if (engine::Node* still = object.get()) still->set_active(false);
  } else {
    // Dialogues come with a later build; an object that carries neither counts as played.
    engine::log_error(TAG, "Thieu component Dialog");
  }
  isReadyToStart = true;
}

void GameController::_Replay() {
  resetSpeed();
  ClearField(true);
  passedBoxCount = 0;
  score = 0;
  PlayCounter::IncreaseSongPlayCount();
  if (GameStatic* hub = GameStatic::ins.get()) hub->numberRevival = 0;
  isRevival = false;
  safePositionY = 1000;
  perfectCombo = 0;
  missCount = 0;
  judgeCounts = {};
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
  currentTimeMusic = static_cast<float>(timeWaitBeforStart);  // the field moves from the next frame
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

/* PER FRAME */

void GameController::on_update() {
  ShareLanesWithInput();
  ReadDevelopmentKeys();
  RunField();
}

void GameController::ShareLanesWithInput() {
  engine::Input* input = engine::Input::current();
  engine::Camera* camera = mainCamera.get();
  if (!input || !camera) return;
  const size_t lanes = std::min<size_t>(defaulBoxPos.size(), engine::Input::LANE_COUNT);
  for (size_t i = 0; i < lanes; ++i)
    if (engine::Node* marker = defaulBoxPos[i].get())
      input->set_lane_x(static_cast<int>(i), camera->world_to_screen(marker->transform().position()).x);
  if (engine::Node* tap = tTapArea.get()) input->set_lane_y(camera->world_to_screen(tap->transform().position()).y);
}

void GameController::ReadDevelopmentKeys() {
  const engine::Input* input = engine::Input::current();
  if (!input) return;
  if (input->key_down(engine::Key::P))
    gameState = gameState == GameState::PLAYING ? GameState::PAUSE : GameState::PLAYING;
  if (!developmentKeys) return;
  if (input->key_down(engine::Key::N) || (input->key_down(engine::Key::RIGHT) && !input->key_held(engine::Key::N)))
    NextLevel();
  if (input->key_down(engine::Key::LEFT)) PreviousLevel();
  if (input->key_down(engine::Key::R)) {
    if (AlphaLoading* loading = AlphaLoading::Instance()) loading->StartLoading();
    start_routine(ReloadAfterAd());
  }
  if (input->key_down(engine::Key::S)) {
    if (LevelController* flow = Flow()) flow->isSwapCharacter = !flow->isSwapCharacter;
    if (MapData* map = mapData.get()) map->SwapCharacter();
  }
  if (input->key_down(engine::Key::E)) OnSongEnd();
}

void GameController::RunField() {
  if (gameState != GameState::PLAYING) return;
  const float dt = engine::game_clock().delta_time();
  currentTimeMusic += dt;
  if (!(currentTimeMusic > static_cast<float>(timeWaitBeforStart))) return;
  movingTime += dt;
  MusicController* music = musicController.get();
  spawnTime = (movingTime < timeMoving || !music) ? movingTime : music->GetCurrentTimePlay() + timeMoving;
  SpawnNextNotes();
  if (engine::Node* container = boxsContainer.get()) {
    const engine::Vec3 p = container->transform().local_position();
    container->transform().set_local_position({p.x, p.y - boxSpeed * dt, p.z});
  }
  HandleTouches();
  if (gameState == GameState::PLAYING && music && music->CheckEndSong()) OnSongEnd();
}

/* SPAWNING */

void GameController::SpawnNextNotes() {
  MusicController* music = musicController.get();
  if (!music || !music->levelData) return;
  const LevelData& level = *music->levelData;
  if (spawnedBoxCount >= level.numNote || !music->CanGenerateNextNote()) return;
  std::shared_ptr<SectionRow> row = music->getNextNotes(false, spawnTime);
  if (!row) return;
  const bool swap = Flow() ? Flow()->isSwapCharacter : false;
  for (size_t i = 0; i < row->size(); ++i) {
    if (spawnedBoxCount >= level.numNote) break;  // the numNote-th box is the last one
    SectionData& section = (*row)[i];
    NoteList* notes = section.GetNotes("notes");
    NoteList* extraNotes = section.GetNotes("extra_notes");
    const int num = section.Has("num") ? section.GetInt("num") : 1;
    const float length = section.GetFloat("length");
    const float sectionSpeed = section.GetFloat("speed");
    const float startTime = section.GetFloat("start_time");
    // Generated sections (songs without a note file) carry no side and no lane: they are the
    // player's, spread over the lanes in turn (each box three lanes on from the one before, so
    // the boxes of one row never share a lane).
    const bool generated = !section.Has("playerSection") && !section.Has("note_id");
    const bool playerSection = section.Has("playerSection") ? section.GetBool("playerSection") : true;
    int noteId = 0;
    if (section.Has("note_id")) {
      noteId = section.GetInt("note_id");
    } else {
      noteId = (3 * generatedLaneCounter_ + 1) % 4;
      ++generatedLaneCounter_;
    }
    const float size = std::max(length * boxSpeed, BoxSize());
    if (playerSection && noteId >= 4) engine::log_error(TAG, "Anim index error " + std::to_string(noteId));
    if (noteId < 0) {
      engine::log_error(TAG, "Anim index error " + std::to_string(noteId));
      noteId = 0;
    }
    if (notes && !notes->empty()) notes->front().startTime = startTime;
    const bool isOpponent = generated ? false : playerSection == swap;
    bool isShowNote = true;
    if (!isOpponent) {
      lastPlayerNoteEnd = startTime + length;
    } else {
      const bool tutorialHides = songID == TUTORIAL_ID && GameConstants::OPPONENT_NOTES_IN_TUTORIAL != 1;
      isShowNote = startTime - lastPlayerNoteEnd > GameConstants::MIN_TIME_SHOW_OPPONENT_NOTE &&
                   SettingController::isDisplayOpNote() && !tutorialHides;
    }
    PlaceBox(notes, extraNotes, num, length, sectionSpeed, size, isOpponent, noteId, static_cast<int>(i), isShowNote,
             startTime);
    if (BoxBase* box = lastSpawnedBox.get()) box->sectionRow = row;
  }
}

void GameController::PlaceBox(NoteList* notes, NoteList* extraNotes, int num, float length, float sectionSpeed,
                              float size, bool isOpponent, int noteId, int rowIndex, bool isShowNote, float startTime) {
  engine::Node* container = boxsContainer.get();
  if (!container || defaulBoxPos.empty()) return;
  const bool isLong = BoxBase::IsLongNote(num, size);
  ObjectPool& pool = isLong ? boxSquareLongPool : boxSquarePool;
  engine::Node* object = pool.GetFreeObject();
  BoxBase* box = object ? object->get_component<BoxBase>() : nullptr;
  if (!object) {
    const std::string& name = isLong ? boxSquareLongTemplate : boxSquareTemplate;
    object = engine::instantiate(name, container);
    box = object ? object->get_component<BoxBase>() : nullptr;
    if (!box) {
      engine::log_error(TAG, "box template " + name + " gives no box; the section is skipped");
      engine::destroy(object);
      return;
    }
    pool.AddUsedObject(object);
    box->setInfo(this, &pool);
  }
  if (!box) return;

  MusicController* music = musicController.get();
  const bool useMinLength = length == 0 && music && music->levelData;
  const float boxLength = useMinLength ? static_cast<float>(music->levelData->minLength) : length;
  engine::Node* lane0 = defaulBoxPos.front().get();
  const float y = (lane0 ? lane0->transform().local_position().y : 0.0f) +
                  boxSpeed * (startTime + (movingTime - spawnTime) + GameConstants::MUSIC_DELAY_OFFSET +
                              GameConstants::DEFAULT_DELAY_OFFSET);
  const int lanes = static_cast<int>(defaulBoxPos.size());
  const int lane = std::clamp(noteId % 4, 0, std::min(3, lanes - 1));
  engine::Node* marker = defaulBoxPos[static_cast<size_t>(lane)].get();
  const engine::Vec3 markerPos = marker ? marker->transform().local_position() : engine::Vec3{LaneX(lane), 0, 0};
  engine::Vec3 position{markerPos.x, y, 1};
  if (spawnedBoxCount == 0) {
    position.z = markerPos.z;
  } else if (rowIndex >= 1) {
    engine::Node* anchor = rowAnchor.get();
    position.y = anchor ? anchor->transform().local_position().y : y;  // one line per row
  }
  ++spawnedBoxCount;
  box->initBox(spawnedBoxCount, num, sectionSpeed, boxLength, notes, extraNotes, position, lane, noteId, isOpponent,
               isShowNote);
  box->setScaleBox(size, num);
  box->isLastBox = music && music->levelData && spawnedBoxCount == music->levelData->numNote;
  if (rowIndex == 0) rowAnchor = engine::Handle<engine::Node>(object);
  if (BoxBase* last = lastSpawnedBox.get()) {
    box->previousBox = engine::Handle<BoxBase>(last);
    last->nextBox = engine::Handle<BoxBase>(box);
  }
  lastSpawnedBox = engine::Handle<BoxBase>(box);
}

void GameController::ClearField(bool destroy) {
  for (ObjectPool* pool : {&boxSquarePool, &boxSquareLongPool, &boxNumPool}) {
    if (destroy)
      pool->DestroyAllObjects();
    else
      pool->ReturnAllObjects();
  }
  if (MusicController* music = musicController.get()) music->resetData();
  movingTime = 0;
  currentTimeMusic = 0;
  spawnedBoxCount = 0;
  boxInScreenCount = 0;
  if (engine::Node* container = boxsContainer.get()) container->transform().set_local_position({0, 0, 0});
  heldBoxes.clear();
  // The newest box and row anchor belong to the field just cleared: a new first box must not
  // link to (or line up with) a box that is gone or about to be reused.
  lastSpawnedBox.reset();
  rowAnchor.reset();
}

/* SPEED */

void GameController::resetSpeed() {
  MusicController* music = musicController.get();
  const float offset = music && music->levelData ? music->levelData->speedOffset : 0.0f;
  ChangeSpeed((DefaultBoxSpeed() + offset) * SpeedMultiple());
}

void GameController::ChangeSpeed(float speed) {
  if (!(speed > 0) || !std::isfinite(speed)) {
    engine::log_warning(TAG, "box speed " + FloatText(speed) + " would stop the field; using the default " +
                                 FloatText(DefaultBoxSpeed()));
    speed = DefaultBoxSpeed();
  }
  boxSpeed = speed;
  timeMoving = distanceMoving / speed;
  engine::log_info(TAG, "speed change :: " + FloatText(speed) + " - timeMoving :: " + FloatText(timeMoving) +
                            " - distanceMoving :: " + FloatText(distanceMoving) + "--- speed multiple : " +
                            FloatText(SpeedMultiple()));
}

float GameController::GetTrueSpeed() const {
  const MusicController* music = musicController.get();
  return DefaultBoxSpeed() + (music && music->levelData ? music->levelData->speedOffset : 0.0f);
}

bool GameController::changeGameSpeed(float speed) {
  if (!(speed > 0) || speed == gameSpeed) return false;
  engine::game_clock().set_time_scale(speed);
  gameSpeed = speed;
  if (MusicController* music = musicController.get())
    if (MusicPlayer* player = music->musicPlayer.get()) player->ChangePlaybackSpeed(speed);
  return true;
}

int GameController::DifficultMode() const {
  const LevelController* flow = Flow();
  return flow ? static_cast<int>(flow->gameDifficultMode) : 1;
}

float GameController::SpeedMultiple() const {
  if (!currentSong_) return 1.0f;
  return currentSong_->GetSpeedMultiple(DifficultMode());
}

MusicController* GameController::GetMusicController() const { return musicController.get(); }

/* SINGER FOCUS */

void GameController::FocusCharacter(Character* character) {
  engine::Node* stage = background.get();
  if (!stage) return;
  auto getX = [h = engine::Handle<engine::Node>(stage)] {
    engine::Node* n = h.get();
    return n ? n->transform().position().x : 0.0f;
  };
  auto setX = [h = engine::Handle<engine::Node>(stage)](float x) {
    if (engine::Node* n = h.get()) {
      const engine::Vec3 p = n->transform().position();
      n->transform().set_position({x, p.y, p.z});
    }
  };
  if (!character) {
    engine::tween_float(stage, getX, setX, 0.0f, 0.5f);
    return;
  }
  engine::kill_tweens_of(stage);
  const MapData* map = mapData.get();
  const bool isMine = map && map->myPlayer.get() == character;
  const engine::Vec3 point = isMine ? character->GetLeftPosition() : character->GetRightPosition();
  engine::tween_float(stage, getX, setX, stage->transform().position().x - point.x, 0.5f);
}

void GameController::UpdateSingerFocus(BoxBase* box) {
  MapData* map = mapData.get();
  const float now = engine::game_clock().time_since_scene_load();
  BoxBase* next = box->nextBox.get();
  const bool first = !box->previousBox && next;
  const bool early = next && next->isOpponent != box->isOpponent &&
                     now - lastFocusTime > GameConstants::MIN_TIME_CHANGE_FOCUS && !box->isTriggerPerfect &&
                     next->transform().local_position().y - box->transform().local_position().y >
                         GameConstants::MIN_DISTANCE_CHANGE_FOCUS;
  if (first || early) {
    if (map) FocusCharacter(next->isOpponent ? map->opPlayer.get() : map->myPlayer.get());
    lastFocusTime = now;
    isFocusOnOpponent = next->isOpponent;
  } else if (isFocusOnOpponent != box->isOpponent && now - lastFocusTime > GameConstants::MIN_TIME_CHANGE_FOCUS &&
             !box->isTriggerPerfect) {
    if (map) FocusCharacter(box->isOpponent ? map->opPlayer.get() : map->myPlayer.get());
    lastFocusTime = now;
    isFocusOnOpponent = box->isOpponent;
  }
  box->isTriggerPerfect = true;
}

/* LINE TRIGGERS */

float GameController::TapLineY() const {
  const engine::Node* tap = tTapArea.get();
  return tap ? tap->transform().position().y : 0.0f;
}

bool GameController::isTriggerEnterTop(const BoxBase* box) const {
  const engine::Node* top = topTransform.get();
  return top && top->transform().local_position().y >= box->WorldY();
}

bool GameController::isTriggerEnterBottom1(const BoxBase* box) const {
  const engine::Node* bottom = bottom1Transform.get();
  return bottom && bottom->transform().local_position().y >= box->WorldY();
}

bool GameController::isTriggerExitBottom1(const BoxBase* box) const {
  const engine::Node* bottom = bottom1Transform.get();
  return bottom && box->sizeY <= bottom->transform().local_position().y - box->WorldY();
}

bool GameController::isTriggerPerfect(BoxBase* box) {
  if (!tTapArea || !(TapLineY() >= box->WorldY())) return false;
  UpdateSingerFocus(box);
  return true;
}

bool GameController::IsBoxTouchLine(const BoxBase* box) const {
  return std::fabs(box->WorldY() - TapLineY()) <= GameConstants::TOUCH_LINE_OFFSET;
}

/* TOUCHES */

void GameController::HandleTouches() {
  const engine::Input* input = engine::Input::current();
  engine::Camera* camera = mainCamera.get();
  if (!input || !camera) return;
  if (input->touch_count() == 0) {
    heldBoxes.clear();
    return;
  }
  const float tapY = TapLineY();
  std::vector<engine::Handle<engine::Node>> frameHeld;
  // A copy: a touch handler may end the round and so change what the input holds next frame.
  const std::vector<engine::Touch> touches = input->touches();
  for (const engine::Touch& touch : touches) {
    if (gameState != GameState::PLAYING) break;  // a miss may have lost the round meanwhile
    const engine::Vec3 world = camera->screen_to_world(touch.position);
    switch (touch.phase) {
      case engine::TouchPhase::BEGAN: {
        std::vector<BoxBase*> found = getBoxTouched(world, false, false);
        if (!found.empty()) {
          OnBoxTouchBegan(found.front(), tapY);
          frameHeld.emplace_back(found.front()->node());
        }
        CheckEmptyTap(world.x, world.y, frameHeld);
        break;
      }
      case engine::TouchPhase::MOVED:
      case engine::TouchPhase::STATIONARY:
        for (BoxBase* box : getBoxTouched(world, true, true)) {
          OnBoxHold(box, tapY);
          frameHeld.emplace_back(box->node());
        }
        break;
      case engine::TouchPhase::ENDED:
      case engine::TouchPhase::CANCELLED:
        for (BoxBase* box : getBoxTouched(world, false, true)) OnBoxRelease(box);
        break;
    }
  }
  // Boxes held last frame that no touch holds now have lost their touch.
  for (const auto& handle : heldBoxes) {
    engine::Node* object = handle.get();
    BoxBase* box = object ? object->get_component<BoxBase>() : nullptr;
    if (!box) continue;
    const bool stillHeld = std::any_of(frameHeld.begin(), frameHeld.end(), [&](const engine::Handle<engine::Node>& h) {
      const engine::Node* n = h.get();
      const BoxBase* b = n ? n->get_component<BoxBase>() : nullptr;
      return b && b->boxID == box->boxID;
    });
    if (stillHeld) continue;
    // Held last frame and its top has passed the line since: it was held to its end. (The hit
    // test no longer finds a box once its top is past the line, so without this the last frame
    // of the hold would be lost, and with it up to a point of the hold's score.)
    if (box->IsLong() && box->canTouchLong && !box->isEnded && box->isTopPassed())
      box->heldLength = std::max(box->heldLength, box->sizeY);
    box->touchEnd();
  }
  heldBoxes = std::move(frameHeld);
}

std::vector<BoxBase*> GameController::getBoxTouched(engine::Vec3 position, bool onlyLong, bool hold) {
  std::vector<BoxBase*> found;
  const float tapY = TapLineY();
  auto pass = [&](bool loose) {
    const RoundRules::HitBand band = HitBandFor(loose);
    auto collect = [&](const ObjectPool& pool, bool isLong) {
      pool.ForEachUsed([&](engine::Node* object) {
        BoxBase* box = object->get_component<BoxBase>();
        if (!box) return;
        const RoundRules::HitBox target{box->transform().local_position().x, box->WorldY(), box->sizeY,
                                        box->isOpponent, box->isTouched};
        if (RoundRules::HitTest(band, target, position.x, tapY, isLong, hold)) found.push_back(box);
      });
    };
    if (!onlyLong) collect(boxSquarePool, false);
    collect(boxSquareLongPool, true);
  };
  pass(false);
  if (!hold && found.empty()) pass(true);
  std::stable_sort(found.begin(), found.end(), [](const BoxBase* a, const BoxBase* b) {
    return a->transform().local_position().y < b->transform().local_position().y;
  });
  return found;
}

RoundRules::HitBand GameController::HitBandFor(bool loose) const {
  if (!loose) return RoundRules::StrictBand(BoxBase::SIZE_X, BoxSize());
  return RoundRules::LooseBand(BoxBase::SIZE_X, BoxBase::EXTRA_X, GameConstants::TOUCH_LINE_OFFSET, boxSpeed,
                               DefaultBoxSpeed());
}

void GameController::OnBoxTouchBegan(BoxBase* box, float tapY) {
  if (box->isOpponent) return;
  const engine::Node* container = boxsContainer.get();
  box->touchedBox(tapY - box->WorldY(), container ? container->transform().local_position().y : 0.0f);
}

void GameController::OnBoxHold(BoxBase* box, float tapY) {
  if (!box->canTouchLong) return;
  const float d = tapY - box->WorldY();
  box->longTouchedBox(d);
  box->getListNotes(d);
}

void GameController::OnBoxRelease(BoxBase* box) {
  if (!box) return;
  box->touchEnd();
  const engine::ObjectId id = box->node()->id();
  std::erase_if(heldBoxes, [&](const engine::Handle<engine::Node>& h) { return h.id() == id; });
}

void GameController::CheckEmptyTap(float x, float y, const std::vector<engine::Handle<engine::Node>>& frameHeld) {
  if (!IsPressLine(y) || !frameHeld.empty()) return;
  const int lane = GetLanePress(x);
  if (lane >= 0 && lane < static_cast<int>(defaulBoxPos.size())) MissPressButton(lane);
}

int GameController::GetLanePress(float x) const {
  int best = -1;
  float bestDistance = 0;
  for (size_t i = 0; i < defaulBoxPos.size(); ++i) {
    const engine::Node* marker = defaulBoxPos[i].get();
    if (!marker) continue;
    const float d = std::fabs(marker->transform().position().x - x);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

bool GameController::IsPressLine(float y) const {
  return tTapArea && std::fabs(y - TapLineY()) <= GameConstants::TOUCH_LINE_OFFSET;
}

void GameController::MissPressButton(int lane) {
  PlayTouchAnim(lane);
  if (MapData* map = mapData.get())
    if (Character* me = map->myPlayer.get()) me->MissTap(lane);
  engine::app_services().vibrate(engine::HapticPulse::MEDIUM);
  if (MusicController* music = musicController.get())
    if (MusicPlayer* player = music->musicPlayer.get()) player->SetVolume(true, 0);
  if (!notDie)
    if (HealthBar* bar = healthBar.get()) bar->Decrease(1);
  static std::minstd_rand random{std::random_device{}()};
  if (AudioManager2* sounds = Sounds())
    sounds->PlaySFX("missTap" + std::to_string(std::uniform_int_distribution<int>(1, 3)(random)));
  perfectCombo = 0;
}

/* JUDGEMENT AND SCORE */

JudgeState GameController::PlayBoxTouchedEffectText(BoxBase* box) {
  const JudgeState state = RoundRules::Judge(box->WorldY() - TapLineY(), JUDGE_WINDOWS);
  perfectCombo = RoundRules::NextPerfectCombo(state, perfectCombo);
  const std::string suffix = RoundRules::ComboSuffix(perfectCombo);
  if (MapData* map = mapData.get())
    if (TextScoreBonusEffect* effect = map->textScoreBonusEffect.get()) effect->PlayEffectByState(state, suffix);
  ++judgeCounts[static_cast<size_t>(state)];
  return state;
}

int GameController::GetScoreTouchedBonus(JudgeState state) const {
  return RoundRules::TouchedBonus(state, perfectCombo);
}

void GameController::updateScore(int total) {
  score = total;
  if (GameUI* ui = gameUI.get()) ui->UpdateScoreInfo();
}

void GameController::TruePressButton(bool isOpponent) {
  if (MusicController* music = musicController.get())
    if (MusicPlayer* player = music->musicPlayer.get()) player->SetVolume(true, 1);
  if (!isOpponent) engine::app_services().vibrate(engine::HapticPulse::LIGHT);
}

void GameController::MissTap(int count) {
  if (!notDie)
    if (HealthBar* bar = healthBar.get()) bar->Decrease(count);
  ++missCount;
  if (GameUI* ui = gameUI.get()) ui->UpdateScoreInfo();
  perfectCombo = 0;
}

float GameController::GetAccuracy() const { return RoundRules::Accuracy(passedBoxCount, missCount); }

int GameController::GetScoreBonusBySpeed() const {
  return RoundRules::ScoreBonusBySpeed(boxSpeed, DefaultBoxSpeed());
}

int GameController::GetScoreBonusByGameSpeed() const { return RoundRules::ScoreBonusByGameSpeed(gameSpeed); }

/* FEEDBACK */

void GameController::PlayTouchAnim(int lane) {
  if (lane < 0 || static_cast<size_t>(lane) >= listTouchEffect.size()) return;
  if (ImageAnimate* anim = listTouchEffect[static_cast<size_t>(lane)].get()) {
    anim->isLoop = false;
    anim->Play();
  }
}

void GameController::StartLoopTouchAnim(int lane) {
  if (lane < 0 || static_cast<size_t>(lane) >= listTouchEffect.size()) return;
  if (ImageAnimate* anim = listTouchEffect[static_cast<size_t>(lane)].get()) {
    anim->isLoop = true;
    anim->Play();
  }
}

void GameController::StopLoopTouchAnime(int lane) {
  if (lane < 0 || static_cast<size_t>(lane) >= listTouchEffect.size()) return;
  if (ImageAnimate* anim = listTouchEffect[static_cast<size_t>(lane)].get()) anim->Stop();
}

void GameController::addTouchEffect(engine::Vec3 position) {
  if (touchEffectTemplate.empty()) return;  // a scene without touch particles
  engine::Node* effect = touchEffectPool.GetFreeObject();
  if (!effect) {
    effect = engine::instantiate(touchEffectTemplate, node());
    if (!effect) return;  // instantiate logged the missing template
    touchEffectPool.AddUsedObject(effect);
  }
  effect->transform().set_local_position(position);
  if (auto* burst = effect->get_component<engine::ParticleBurst>()) burst->emit();
  engine::Handle<engine::Node> handle(effect);
  start_routine(DelayUtils::WaitThenCall(1.0f, [this, handle] {
    // The routine is this controller's: it cannot outlive it. The particles run out by themselves.
    if (engine::Node* n = handle.get()) touchEffectPool.ReturnObject(n);
  }));
}

void GameController::playAddScoreText(BoxBase* box, int points) {
  if (!box || boxNumTxtTemplate.empty()) return;
  engine::Node* text = boxNumPool.GetFreeObject();
  if (!text) {
    engine::Node* parent = boxScoreArea.get();
    if (!parent)
      if (GameStatic* hub = GameStatic::ins.get()) parent = hub->boxScoreArea.get();
    if (!parent) parent = node();
    text = engine::instantiate(boxNumTxtTemplate, parent);
    if (!text) return;
    boxNumPool.AddUsedObject(text);
  }
  text->set_active(true);
  if (auto* floating = text->get_component<BoxNumText>()) {
    floating->camera = mainCamera;
    floating->setTarget(box->node());
    floating->setText("+" + std::to_string(points));
  }
  box->scoreText = engine::Handle<engine::Node>(text);
}

/* ENDINGS */

void GameController::OnSongEnd() {
  if (gameState == GameState::PRE_GAME_OVER || gameState == GameState::GAME_OVER) return;  // the round is over already
  engine::log_info(TAG, "Song end. Start bonus time");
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

engine::Routine GameController::PlayEndAnimations() {
  FocusCharacter(nullptr);
  co_await engine::wait_seconds(1.0f);
  MapData* map = mapData.get();
  using Objects = std::vector<engine::Handle<engine::Node>>;
  const Objects list = map ? map->listEndAnimation : Objects{};
  for (const auto& anim : list) co_await RunAnimation(anim);
  AfterSongEnd();
}

void GameController::AfterSongEnd() {
  if (RoundEndMenu* menu = roundEndMenu.get())
    menu->ShowSongEnd(*this);  // its button goes on with NextLevel
  else
    NextLevel();
}

void GameController::NextLevel() {
  gameState = GameState::PRE_GAME_OVER;
  SendProgression(1, true);
  LevelController* flow = Flow();
  if (!flow) {
    engine::log_error(TAG, "NextLevel: no level flow; leaving the round");
    GoToHome();
    return;
  }
  flow->AddScore(score);
  std::shared_ptr<Song> next = flow->NextSong();
  if (!next) {
    GoToHome();
    return;
  }
  if (flow->gameMode == GameMode::StoryMode) GameStatic::setSongStatus(next->id, 1);
  if (AlphaLoading* loading = AlphaLoading::Instance()) loading->StartLoading();
  start_routine(ReloadAfterAd());
}

void GameController::PreviousLevel() {
  gameState = GameState::PRE_GAME_OVER;
  LevelController* flow = Flow();
  if (!flow) {
    GoToHome();
    return;
  }
  flow->AddScore(score);
  if (!flow->PreviousSong()) {
    GoToHome();
    return;
  }
  if (AlphaLoading* loading = AlphaLoading::Instance()) loading->StartLoading();
  start_routine(ReloadAfterAd());
}

engine::Routine GameController::ReloadAfterAd() {
  co_await engine::wait_seconds(1.0f);
  auto reload = [] {
    if (AudioManager2* sounds = Sounds()) sounds->StopBGM();
    LoadSceneOrRound(GAME_SCENE);
  };
  if (AdsManager* ads = AdsManager::Instance())
    ads->ShowAdsAndLoading(true, [reload](bool shown) { if (!shown) reload(); }, reload);
  else
    reload();
}

void GameController::ReloadScene() {
  if (AudioManager2* sounds = Sounds()) sounds->StopBGM();
  LoadSceneOrRound(GAME_SCENE);
}

void GameController::PreGameOver() {
  LevelController* flow = Flow();
  std::shared_ptr<Song> current = flow ? flow->GetCurrentSong() : nullptr;
  const std::string currentId = current ? current->id : songID;
  if (currentId == TUTORIAL_ID) return;  // the tutorial cannot be lost
  // The death event comes with every decrease that leaves the bar empty, and several misses
  // can land in one frame: the round is lost once.
  if (loseStarted_ || gameState == GameState::GAME_OVER || gameState == GameState::PRE_GAME_OVER) return;
  loseStarted_ = true;
  engine::log_info(TAG, "PreGameOver");
  gameState = GameState::GAME_OVER;
  boxNumPool.ReturnAllObjects();
  start_routine(PlayLoseAnimations());
  if (MusicController* music = musicController.get()) music->PauseMusic();
  if (AudioManager2* sounds = Sounds()) sounds->PlayBGMusic("loseTheme");
  SendProgression(2, true);
  engine::app_services().vibrate(engine::HapticPulse::HEAVY);
}

engine::Routine GameController::PlayLoseAnimations() {
  FocusCharacter(nullptr);
  co_await engine::wait_seconds(1.0f);
  MapData* map = mapData.get();
  using Objects = std::vector<engine::Handle<engine::Node>>;
  const Objects list = map ? map->listLoseAnimation : Objects{};
  for (const auto& anim : list) co_await RunAnimation(anim);
  if (RoundEndMenu* menu = roundEndMenu.get())
    menu->ShowLostRound(*this);  // the revival offer (the scene's replay screen) or the results
  else if (GameUI* ui = gameUI.get())
    ui->ShowReplayScreen();
}

void GameController::gameOver() {
  engine::log_info(TAG, "GameOver");
  gameState = GameState::GAME_OVER;
  if (engine::Node* shown = gGameOver.get()) shown->set_active(true);
  if (LevelController* flow = Flow()) flow->AddScore(score);
  if (AdsManager* ads = AdsManager::Instance()) ads->showBannerView();
}

void GameController::GoToHome() {
  if (AudioManager2* sounds = Sounds()) {
    sounds->StopBGM();
    sounds->PlaySFX("loseConfirm");
  }
  if (AlphaLoading* loading = AlphaLoading::Instance()) loading->StartLoading();
  if (AdsManager* ads = AdsManager::Instance()) ads->showBannerView();
  start_routine(GoToHomeCor());
}

engine::Routine GameController::GoToHomeCor() {
  co_await engine::wait_seconds(1.0f);
  const LevelController* flow = Flow();
  const std::string target = flow && flow->gameMode == GameMode::StoryMode ? "Home" : "LevelSelect";
  auto go = [target] { LoadSceneOrRound(target); };
  if (AdsManager* ads = AdsManager::Instance())
    ads->ShowAdsAndLoading(true, [go](bool shown) { if (!shown) go(); }, go);
  else
    go();
}

/* AUTOPLAY */

void GameController::CollectAutoplayTargets(std::vector<engine::AutoplayTarget>& out) const {
  const float tapY = TapLineY();
  const float speed = gameState == GameState::PLAYING ? boxSpeed : 0.0f;
  for (const ObjectPool* pool : {&boxSquarePool, &boxSquareLongPool})
    pool->ForEachUsed([&](engine::Node* object) {
      const BoxBase* box = object->get_component<BoxBase>();
      if (!box || box->isOpponent || box->isEnded || !object->active_in_hierarchy()) return;
      engine::AutoplayTarget t;
      t.id = box->boxID;
      t.lane = box->lane;
      t.distance = box->WorldY() - tapY;
      t.speed = speed;
      t.hold = box->IsLong() ? box->sizeY : 0.0f;
      out.push_back(t);
    });
  // Spawn order: boxes of one row reach the line in the same frame and are pressed in it.
  std::sort(out.begin(), out.end(),
            [](const engine::AutoplayTarget& a, const engine::AutoplayTarget& b) { return a.id < b.id; });
}

/* ANALYTICS */

std::string GameController::ProgressionText() const {
  const LevelController* flow = Flow();
  return songID + std::to_string(flow ? flow->currentSongId : 0);
}

void GameController::SendProgression(int kind, bool withScore) {
  const engine::ProgressionKind k = kind == 0 ? engine::ProgressionKind::START
                                  : kind == 1 ? engine::ProgressionKind::COMPLETE
                                              : engine::ProgressionKind::FAIL;
  RoundAnalytics().progression_event(k, ProgressionText(),
                                     withScore ? std::optional<long long>(score) : std::optional<long long>());
}
