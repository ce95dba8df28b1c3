// The round controller in each frame: the development keys, the field clock, spawning and
// placing boxes, the field's speed, clearing the field, the singer focus and the height tests
// the boxes make against the field's markers.
#include <algorithm>
#include <cmath>

#include "audio/MusicController.h"
#include "audio/MusicPlayer.h"
#include "catalogue/SettingController.h"
#include "characters/Character.h"
#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "gameplay/GameController.h"
#include "gameplay/GameControllerParts.h"
#include "gameplay/GameScene.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapData.h"
#include "ui/AlphaLoading.h"

using namespace round_parts;

/* PER FRAME */

void GameController::on_update() {
  // The lanes are refreshed in every state, paused or not, and before RunField, so the touches of
  // this frame meet current lane positions.
  ShareLanesWithInput();
  ReadDevelopmentKeys();
  RunField();
}

void GameController::ShareLanesWithInput() {
  engine::Input* input = engine::Input::current();
  // Bind runs once for each input object: the pointer of the last one bound is kept, and only a
  // different current input is bound again.
  if (input && input != laneKeysBoundTo_) {
    laneKeys_.Bind(*input);
    laneKeysBoundTo_ = input;
  }
  engine::Camera* camera = mainCamera.get();
  if (!input || !camera) return;
  // Only as many lanes as there are both markers and keys; a scene with fewer markers leaves the
  // remaining keys without a new position.
  const size_t lanes = std::min<size_t>(defaultBoxPos.size(), LaneKeys::LANE_COUNT);
  for (size_t i = 0; i < lanes; ++i)
    if (engine::Node* marker = defaultBoxPos[i].get())
      laneKeys_.SetLaneX(static_cast<int>(i), camera->world_to_screen(marker->transform().position()).x);
  if (engine::Node* tap = tTapArea.get()) laneKeys_.SetLaneY(camera->world_to_screen(tap->transform().position()).y);
}

void GameController::ReadDevelopmentKeys() {
  const engine::Input* input = engine::Input::current();
  if (!input) return;
  if (input->key_down(engine::Key::P))
    gameState = gameState == GameState::PLAYING ? GameState::PAUSE : GameState::PLAYING;
  if (!developmentKeys) return;
  // RIGHT is ignored while N is held: N and then RIGHT with N still down calls NextLevel once.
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

// Moves the round on by one frame: the clocks, then spawning, then the fall of the boxes, then the
// touches, then the test for the song's end. The order matters, since placing uses the clock just
// advanced and the touches need the boxes where this frame shows them.
void GameController::RunField() {
  if (gameState != GameState::PLAYING) return;
  const float dt = engine::game_clock().delta_time();
  currentTimeMusic += dt;
  // currentTimeMusic counts the whole playing time including the lead-in; movingTime starts only
  // once the lead-in is over, so nothing spawns or falls before that.
  if (!(currentTimeMusic > static_cast<float>(timeWaitBeforeStart))) return;
  movingTime += dt;
  MusicController* music = musicController.get();
  // Spawning looks ahead by the time a box needs to travel. During the first timeMoving seconds
  // movingTime itself serves as the clock; afterwards the music's position leads. With timeMoving
  // 2 and the music at 10 s, spawnTime is 12, so a note due at 12 s appears two seconds early.
  spawnTime = (movingTime < timeMoving || !music) ? movingTime : music->GetCurrentTimePlay() + timeMoving;
  SpawnNextNotes();
  // The container moves, not the single boxes: at speed 8 and a frame of 0.02 s everything in it
  // sinks by 0.16. Box positions in PlaceBox are therefore relative to the container.
  if (engine::Node* container = boxesContainer.get()) {
    const engine::Vec3 p = container->transform().local_position();
    container->transform().set_local_position({p.x, p.y - boxSpeed * dt, p.z});
  }
  HandleTouches();
  // The state is read again because HandleTouches may have ended the round through a miss.
  if (gameState == GameState::PLAYING && music && music->CheckEndSong()) OnSongEnd();
}

/* SPAWNING */

void GameController::SpawnNextNotes() {
  MusicController* music = musicController.get();
  if (!music || !music->levelData) return;
  const LevelData& level = *music->levelData;
  if (spawnedBoxCount >= level.numNote || !music->CanGenerateNextNote()) return;
  // At most one row is fetched per frame; a null row spawns nothing.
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
      // The counter values 0, 1, 2, 3 give the lanes 1, 0, 3, 2, and then the pattern repeats. The
      // counter runs on across rows.
      noteId = (3 * generatedLaneCounter_ + 1) % 4;
      ++generatedLaneCounter_;
    }
    // Seconds times units per second, but never below the box size: at speed 8 and box size 1.6, a
    // length of 0.5 gives 4, while 0.1 would give 0.8 and is raised to 1.6.
    const float size = std::max(length * boxSpeed, BoxSize());
    // Only logged: PlaceBox folds the number into a lane with % 4, so 5 lands in lane 1. A
    // negative number is set to 0 below, because % would keep its sign.
    if (playerSection && noteId >= 4) engine::log_error(TAG, "Anim index error " + std::to_string(noteId));
    if (noteId < 0) {
      engine::log_error(TAG, "Anim index error " + std::to_string(noteId));
      noteId = 0;
    }
    if (notes && !notes->empty()) notes->front().startTime = startTime;
    // Equality does the swap: unswapped (false), a player section compares unequal and is the
    // player's; swapped (true), it compares equal and becomes the opponent's. Generated sections
    // stay the player's either way.
    const bool isOpponent = generated ? false : playerSection == swap;
    bool isShowNote = true;
    if (!isOpponent) {
      // Kept for the opponent's boxes that follow: one is shown only if it starts more than
      // MIN_TIME_SHOW_OPPONENT_NOTE after the end of the last player note. A hidden box is still
      // placed and counted.
      lastPlayerNoteEnd = startTime + length;
    } else {
      const bool tutorialHides = songID == TUTORIAL_ID && GameConstants::OPPONENT_NOTES_IN_TUTORIAL != 1;
      isShowNote = startTime - lastPlayerNoteEnd > GameConstants::MIN_TIME_SHOW_OPPONENT_NOTE &&
                   SettingController::isDisplayOpNote() && !tutorialHides;
    }
    PlaceBox(notes, extraNotes, num, length, sectionSpeed, size, isOpponent, noteId, static_cast<int>(i), isShowNote,
             startTime);
    // The box was given raw pointers into this row's sections, so it is given the row as well.
    if (BoxBase* box = lastSpawnedBox.get()) box->sectionRow = row;
  }
}

// Takes a free box of the right kind from its pool or makes a new one, places it in the
// container's coordinates and appends it to the chain of boxes. Without a container or lane
// markers nothing is placed and the count stays as it was.
void GameController::PlaceBox(NoteList* notes, NoteList* extraNotes, int num, float length, float sectionSpeed,
                              float size, bool isOpponent, int noteId, int rowIndex, bool isShowNote, float startTime) {
  engine::Node* container = boxesContainer.get();
  if (!container || defaultBoxPos.empty()) return;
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
    // Needed only for a new box: a reused one comes from the same pool of the same controller and
    // was told both when it was made.
    box->setInfo(this, &pool);
  }
  if (!box) return;

  MusicController* music = musicController.get();
  // A note of length 0 gets the song's minLength as its length; the drawn size was already worked
  // out by the caller from the original length.
  const bool useMinLength = length == 0 && music && music->levelData;
  const float boxLength = useMinLength ? static_cast<float>(music->levelData->minLength) : length;
  engine::Node* lane0 = defaultBoxPos.front().get();
  // Adding movingTime makes up for how far the container has sunk. At speed 8 with startTime 12,
  // spawnTime 12 and movingTime 10.5, the box sits 84 above the marker, offsets aside; the
  // container has sunk by 84 at that speed, so the box appears at the marker's height.
  const float y = (lane0 ? lane0->transform().local_position().y : 0.0f) +
                  boxSpeed * (startTime + (movingTime - spawnTime) + GameConstants::MUSIC_DELAY_OFFSET +
                              GameConstants::DEFAULT_DELAY_OFFSET);
  const int lanes = static_cast<int>(defaultBoxPos.size());
  // Note 6 goes to lane 2; with only two markers, lane 3 is pulled back to lane 1. The test for an
  // empty marker list above keeps the upper bound from falling below 0.
  const int lane = std::clamp(noteId % 4, 0, std::min(3, lanes - 1));
  engine::Node* marker = defaultBoxPos[static_cast<size_t>(lane)].get();
  const engine::Vec3 markerPos = marker ? marker->transform().local_position() : engine::Vec3{LaneX(lane), 0, 0};
  engine::Vec3 position{markerPos.x, y, 1};
  // The field's first box takes its marker's depth, the others stay at z 1. From the second box of
  // a row on, the height comes from the row's first box, even if the start times differ slightly.
  if (spawnedBoxCount == 0) {
    position.z = markerPos.z;
  } else if (rowIndex >= 1) {
    engine::Node* anchor = rowAnchor.get();
    position.y = anchor ? anchor->transform().local_position().y : y;  // one line per row
  }
  // Raised before initBox, so box numbers start at 1 and the comparison with numNote below marks
  // the last box: with 120 notes, the 120th.
  ++spawnedBoxCount;
  box->initBox(spawnedBoxCount, num, sectionSpeed, boxLength, notes, extraNotes, position, lane, noteId, isOpponent,
               isShowNote);
  box->setScaleBox(size, num);
  box->isLastBox = music && music->levelData && spawnedBoxCount == music->levelData->numNote;
  if (rowIndex == 0) rowAnchor = engine::Handle<engine::Node>(object);
  // Links both ways: UpdateSingerFocus looks at a box's predecessor and successor to decide where
  // the stage turns.
  if (BoxBase* last = lastSpawnedBox.get()) {
    box->previousBox = engine::Handle<BoxBase>(last);
    last->nextBox = engine::Handle<BoxBase>(box);
  }
  lastSpawnedBox = engine::Handle<BoxBase>(box);
}

// Empties the pools, either destroying the objects or keeping them for reuse, and sets the clocks,
// counters and container back for a new run of the field.
void GameController::ClearField(bool destroy) {
  for (ObjectPool* pool : {&boxSquarePool, &boxSquareLongPool, &boxNumPool}) {
    if (destroy) pool->DestroyAllObjects();
    else pool->ReturnAllObjects();
  }
  if (MusicController* music = musicController.get()) music->resetData();
  movingTime = 0;
  currentTimeMusic = 0;
  spawnedBoxCount = 0;
  boxInScreenCount = 0;
  // Must go together with movingTime = 0: PlaceBox adds boxSpeed times movingTime to make up for
  // the container's fall, so resetting only one of them would shift every new box by the old
  // distance.
  if (engine::Node* container = boxesContainer.get()) container->transform().set_local_position({0, 0, 0});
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
  // The offset is added before the multiplication: a default of 8, an offset of 1.6 and a multiple
  // of 1.5 give 14.4.
  ChangeSpeed((DefaultBoxSpeed() + offset) * SpeedMultiple());
}

void GameController::ChangeSpeed(float speed) {
  // Written as !(speed > 0) so that NaN is caught along with zero and negative values; isfinite
  // catches infinity.
  if (!(speed > 0) || !std::isfinite(speed)) {
    engine::log_warning(TAG, "box speed " + FloatText(speed) + " would stop the field; using the default " +
                                 FloatText(DefaultBoxSpeed()));
    speed = DefaultBoxSpeed();
  }
  boxSpeed = speed;
  // boxSpeed and timeMoving must change together, because RunField spawns timeMoving ahead of the
  // music. A distance of 16 takes 2 s at speed 8 and 1 s at speed 16.
  timeMoving = distanceMoving / speed;
  engine::log_info(TAG, "speed change :: " + FloatText(speed) + " - timeMoving :: " + FloatText(timeMoving) +
                            " - distanceMoving :: " + FloatText(distanceMoving) +
                            "--- speed multiple : " + FloatText(SpeedMultiple()));
}

// The default speed plus the song's offset, without the difficulty's multiple that resetSpeed
// applies.
float GameController::GetTrueSpeed() const {
  const MusicController* music = musicController.get();
  return DefaultBoxSpeed() + (music && music->levelData ? music->levelData->speedOffset : 0.0f);
}

// Scales the game clock and the music's playback by the same factor, so the field and the song
// stay in step. Returns false, changing nothing, for the speed already set and for zero, negative
// or NaN values.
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

// Without a song the factor is 1, which leaves the speed in resetSpeed unchanged.
float GameController::SpeedMultiple() const {
  if (!currentSong_) return 1.0f;
  return currentSong_->GetSpeedMultiple(DifficultMode());
}

MusicController* GameController::GetMusicController() const { return musicController.get(); }

/* SINGER FOCUS */

void GameController::FocusCharacter(Character* character) {
  engine::Node* stage = background.get();
  if (!stage) return;
  // The tween's functions hold a handle and look the node up each time, so a stage that is gone
  // reads as 0 and is not written to.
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
  // A slide still running would write the same x as the new one, so it is ended first.
  engine::kill_tweens_of(stage);
  const MapData* map = mapData.get();
  const bool isMine = map && map->myPlayer.get() == character;
  const engine::Vec3 point = isMine ? character->GetLeftPosition() : character->GetRightPosition();
  // Shifts the stage by the singer's distance from x 0: with the stage at 1 and the point at 3 the
  // target is -2, which carries a point moving with the stage to 0.
  engine::tween_float(stage, getX, setX, stage->transform().position().x - point.x, 0.5f);
}

// Called by isTriggerPerfect once a box has reached the tap line. The stage turns early to the
// next box's side if that box follows at a sufficient distance; otherwise it catches up with the
// side of the box at the line. MIN_TIME_CHANGE_FOCUS keeps both kinds of turn from following each
// other too quickly.
void GameController::UpdateSingerFocus(BoxBase* box) {
  MapData* map = mapData.get();
  const float now = engine::game_clock().time_since_scene_load();
  BoxBase* next = box->nextBox.get();
  // The first box of the chain sets the focus without the time and distance tests, and by the side
  // of the box after it.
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
  // The early turn and the catching up both require this flag to be false, so later calls for the
  // same box no longer steer the stage through them.
  box->isTriggerPerfect = true;
}

/* LINE TRIGGERS */

float GameController::ContainerWorldY() const {
  const engine::Node* container = boxesContainer.get();
  return container ? container->transform().position().y : 0.0f;
}

float GameController::TapLineY() const {
  const engine::Node* tap = tTapArea.get();
  return tap ? tap->transform().position().y : 0.0f;
}

bool GameController::isTriggerEnterTop(const BoxBase* box) const {
  // True from the moment the box has come down to the marker and for as long as it is below, so
  // this is a state and not a single event. Without a marker it stays false.
  const engine::Node* top = topTransform.get();
  return top && top->transform().local_position().y >= box->WorldY();
}

bool GameController::isTriggerEnterBottom1(const BoxBase* box) const {
  const engine::Node* bottom = bottom1Transform.get();
  return bottom && bottom->transform().local_position().y >= box->WorldY();
}

bool GameController::isTriggerExitBottom1(const BoxBase* box) const {
  const engine::Node* bottom = bottom1Transform.get();
  // The whole box must be past the marker, not only its lower end: with the marker at -6, a box of
  // size 4 has left once its WorldY is -10 or lower.
  return bottom && box->sizeY <= bottom->transform().local_position().y - box->WorldY();
}

// More than a test: each time it answers true it also lets the box steer the singer focus.
// tTapArea is checked separately because TapLineY returns 0 without one, which would pass for a
// real line.
bool GameController::isTriggerPerfect(BoxBase* box) {
  if (!tTapArea || !(TapLineY() >= box->WorldY())) return false;
  UpdateSingerFocus(box);
  return true;
}

bool GameController::IsBoxTouchLine(const BoxBase* box) const {
  return std::fabs(box->WorldY() - TapLineY()) <= GameConstants::TOUCH_LINE_OFFSET;
}
