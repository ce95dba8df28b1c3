// The round controller's touches: hit tests under a touch, holds and releases, empty taps on a
// lane, the judgement and score of a hit, and the feedback (lane animations, particles, texts).
#include <algorithm>
#include <cmath>

#include "audio/AudioManager2.h"
#include "audio/MusicController.h"
#include "audio/MusicPlayer.h"
#include "characters/Character.h"
#include "core/GameConstants.h"
#include "core/GameStatic.h"
#include "effects/ImageAnimate.h"
#include "engine/input/input.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/scene_registry.h"
#include "engine/services/app_services.h"
#include "engine/time/random.h"
#include "gameplay/BoxNumText.h"
#include "gameplay/GameController.h"
#include "gameplay/GameControllerParts.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapData.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "services/DelayUtils.h"

using namespace round_parts;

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
  // Collects the boxes found under this frame's touches. Compared with heldBoxes it shows which
  // ones lost their touch, and at the end it takes that list's place for the next frame.
  std::vector<engine::Handle<engine::Node>> frameHeld;
  // A copy: a touch handler may end the round and so change what the input holds next frame.
  const std::vector<engine::Touch> touches = input->touches();
  for (const engine::Touch& touch : touches) {
    if (gameState != GameState::PLAYING) break;  // a miss may have lost the round meanwhile
    const engine::Vec3 world = camera->screen_to_world(touch.position);
    switch (touch.phase) {
      case engine::TouchPhase::BEGAN: {
        // One new touch plays one box only: the list is sorted from the bottom up, so front() is
        // the lowest box, the one that came first.
        std::vector<BoxBase*> found = getBoxTouched(world, false, false);
        if (!found.empty()) {
          OnBoxTouchBegan(found.front(), tapY);
          frameHeld.emplace_back(found.front()->node());
        }
        // Receives the boxes found so far in this frame, so a touch that has just found one, or
        // that follows another touch's find, is not counted as an empty tap.
        CheckEmptyTap(world.x, world.y, frameHeld);
        break;
      }
      case engine::TouchPhase::MOVED:
      case engine::TouchPhase::STATIONARY:
        // Only long boxes can be held, and a hold gets no second, looser search.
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
    // Boxes released by an ENDED or CANCELLED touch are no longer in heldBoxes, as OnBoxRelease
    // removed them, so they are not ended again here.
    box->touchEnd();
  }
  heldBoxes = std::move(frameHeld);
}

// Collects the used boxes that pass RoundRules::HitTest, lowest first. onlyLong leaves out the
// square boxes; hold is passed on to the test and rules out the loose search.
std::vector<BoxBase*> GameController::getBoxTouched(engine::Vec3 position, bool onlyLong, bool hold) {
  std::vector<BoxBase*> found;
  const float tapY = TapLineY();
  auto pass = [&](bool loose) {
    const RoundRules::HitBand band = HitBandFor(loose);
    auto collect = [&](const ObjectPool& pool, bool isLong) {
      pool.ForEachUsed([&](engine::Node* object) {
        BoxBase* box = object->get_component<BoxBase>();
        if (!box) return;
        const RoundRules::HitBox target{box->transform().local_position().x, box->WorldY(), box->sizeY, box->isOpponent,
                                        box->isTouched};
        if (RoundRules::HitTest(band, target, position.x, tapY, isLong, hold)) found.push_back(box);
      });
    };
    if (!onlyLong) collect(boxSquarePool, false);
    collect(boxSquareLongPool, true);
  };
  pass(false);
  // The wider band is tried only if the strict one found nothing, so an exact hit is never
  // displaced by a box that is merely near.
  if (!hold && found.empty()) pass(true);
  // Local heights are enough, since the boxes share one container. The stable sort keeps the order
  // of collection for equal heights: square boxes before long ones.
  std::stable_sort(found.begin(), found.end(), [](const BoxBase* a, const BoxBase* b) {
    return a->transform().local_position().y < b->transform().local_position().y;
  });
  return found;
}

RoundRules::HitBand GameController::HitBandFor(bool loose) const {
  if (!loose) return RoundRules::StrictBand(BoxBase::SIZE_X, BoxSize());
  // The loose band also depends on the current speed in relation to the default speed, so it has
  // to be worked out anew rather than stored.
  return RoundRules::LooseBand(BoxBase::SIZE_X, BoxBase::EXTRA_X, GameConstants::TOUCH_LINE_OFFSET, boxSpeed,
                               DefaultBoxSpeed());
}

void GameController::OnBoxTouchBegan(BoxBase* box, float tapY) {
  // An opponent's box that the hit test lets through is not played, yet the caller still lists it
  // in frameHeld, so the tap does not cost health as an empty one.
  if (box->isOpponent) return;
  const engine::Node* container = boxesContainer.get();
  box->touchedBox(tapY - box->WorldY(), container ? container->transform().local_position().y : 0.0f);
}

void GameController::OnBoxHold(BoxBase* box, float tapY) {
  if (!box->canTouchLong) return;
  // How far the line has moved up the box: with the line at -4 and the box at -5.5 it is 1.5.
  const float d = tapY - box->WorldY();
  box->longTouchedBox(d);
  box->getListNotes(d);
}

void GameController::OnBoxRelease(BoxBase* box) {
  if (!box) return;
  box->touchEnd();
  const engine::ObjectId id = box->node()->id();
  // Removed at once, because HandleTouches goes through heldBoxes after the touches and would
  // otherwise end this box a second time.
  std::erase_if(heldBoxes, [&](const engine::Handle<engine::Node>& h) { return h.id() == id; });
}

// Punishes a tap near the tap line that met no box; a tap elsewhere on the screen has no effect.
void GameController::CheckEmptyTap(float x, float y, const std::vector<engine::Handle<engine::Node>>& frameHeld) {
  if (!IsPressLine(y) || !frameHeld.empty()) return;
  const int lane = GetLanePress(x);
  if (lane >= 0 && lane < static_cast<int>(defaultBoxPos.size())) MissPressButton(lane);
}

// Returns the nearest marker however far away it is, and -1 only if there is none. With markers at
// -3, -1, 1 and 3, a tap at 0.4 gives lane 2; at exactly 0 the lower index, lane 1, wins.
int GameController::GetLanePress(float x) const {
  int best = -1;
  float bestDistance = 0;
  for (size_t i = 0; i < defaultBoxPos.size(); ++i) {
    const engine::Node* marker = defaultBoxPos[i].get();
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

// The price of an empty tap: one unit of health unless notDie is set, the perfect combo and the
// volume. Unlike MissTap it leaves missCount alone.
void GameController::MissPressButton(int lane) {
  PlayTouchAnim(lane);
  if (MapData* map = mapData.get())
    if (Character* me = map->myPlayer.get()) me->MissTap(lane);
  engine::app_services().vibrate(engine::HapticPulse::MEDIUM);
  // The volume stays at 0 until TruePressButton sets it back to 1 on a later hit.
  if (MusicController* music = musicController.get())
    if (MusicPlayer* player = music->musicPlayer.get()) player->SetVolume(true, 0);
  if (!notDie)
    if (HealthBar* bar = healthBar.get()) bar->Decrease(1);
  if (AudioManager2* sounds = Sounds())
    sounds->PlaySFX("missTap" + std::to_string(engine::random().int_in_range(1, 3)));
  numbers.perfectCombo = 0;
}

/* JUDGEMENT AND SCORE */

JudgeState GameController::PlayBoxTouchedEffectText(BoxBase* box) {
  const JudgeState state = RoundRules::Judge(box->WorldY() - TapLineY(), JUDGE_WINDOWS);
  // The combo is brought up to date before its suffix is formed. GetScoreTouchedBonus reads the
  // same combo, so for one hit it belongs after this method.
  numbers.perfectCombo = RoundRules::NextPerfectCombo(state, numbers.perfectCombo);
  const std::string suffix = RoundRules::ComboSuffix(numbers.perfectCombo);
  if (MapData* map = mapData.get())
    if (TextScoreBonusEffect* effect = map->textScoreBonusEffect.get()) effect->PlayEffectByState(state, suffix);
  // The judgement's numeric value is the index of its counter, so judgeCounts needs a place for
  // each state.
  ++numbers.judgeCounts[static_cast<size_t>(state)];
  return state;
}

int GameController::GetScoreTouchedBonus(JudgeState state) const {
  return RoundRules::TouchedBonus(state, numbers.perfectCombo);
}

void GameController::updateScore(int total) {
  // Takes the new total, not an increase: updateScore(150) sets the score to 150 whatever it was.
  numbers.score = total;
  ShowScoreInfo();
}

void GameController::TruePressButton(bool isOpponent) {
  if (MusicController* music = musicController.get())
    if (MusicPlayer* player = music->musicPlayer.get()) player->SetVolume(true, 1);
  // An opponent's note brings the volume back as well, but only the player's own hits are felt.
  if (!isOpponent) engine::app_services().vibrate(engine::HapticPulse::LIGHT);
}

void GameController::GainHealth(int units) {
  if (HealthBar* bar = healthBar.get()) bar->Increase(units);
}

// count applies to the health only: MissTap(3) takes three units but adds one miss. notDie spares
// the health, while the miss and the lost combo still count.
void GameController::MissTap(int count) {
  if (!notDie)
    if (HealthBar* bar = healthBar.get()) bar->Decrease(count);
  ++numbers.missCount;
  ShowScoreInfo();
  numbers.perfectCombo = 0;
}

float GameController::GetAccuracy() const { return numbers.Accuracy(); }

void GameController::ShowScoreInfo() {
  GameUI* ui = gameUI.get();
  if (!ui) return;
  const LevelController* flow = Flow();
  const std::shared_ptr<Song> song = flow ? flow->GetCurrentSong() : nullptr;
  // The flow's current song comes before the controller's own. The local shared pointer keeps that
  // song alive during the call, which receives a plain pointer.
  ui->UpdateScoreInfo(numbers, flow ? flow->currentScore : 0, song ? song.get() : CurrentSong());
}

int GameController::GetScoreBonusBySpeed() const { return RoundRules::ScoreBonusBySpeed(boxSpeed, DefaultBoxSpeed()); }

int GameController::GetScoreBonusByGameSpeed() const { return RoundRules::ScoreBonusByGameSpeed(gameSpeed); }

/* FEEDBACK */

void GameController::PlayTouchAnim(int lane) {
  if (lane < 0 || static_cast<size_t>(lane) >= listTouchEffect.size()) return;
  if (ImageAnimate* anim = listTouchEffect[static_cast<size_t>(lane)].get()) {
    // Set on every play, because StartLoopTouchAnim uses the same animation object and leaves
    // isLoop true.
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
    // Made only when the pool has no free effect; AddUsedObject then registers it, so that it can
    // be returned and played again.
    effect = engine::instantiate(touchEffectTemplate, node());
    if (!effect) return;  // instantiate logged the missing template
    touchEffectPool.AddUsedObject(effect);
  }
  effect->transform().set_local_position(position);
  if (auto* burst = effect->get_component<engine::ParticleBurst>()) burst->emit();
  engine::Handle<engine::Node> handle(effect);
  // The effect goes back to the pool after one second. The handle is looked up only then, so a
  // node destroyed in the meantime is skipped.
  start_routine(DelayUtils::WaitThenCall(1.0f, [this, handle] {
    // The routine is this controller's: it cannot outlive it. The particles run out by themselves.
    if (engine::Node* n = handle.get()) touchEffectPool.ReturnObject(n);
  }));
}

void GameController::playAddScoreText(BoxBase* box, int points) {
  if (!box || boxNumTxtTemplate.empty()) return;
  engine::Node* text = boxNumPool.GetFreeObject();
  if (!text) {
    // The parent is the controller's own score area, else the one in GameStatic, else the
    // controller's node. It is chosen only for a new text; a reused one keeps its place in the
    // tree.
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
    // Built by append: GCC 12's release build warns falsely (-Wrestrict) on a literal + a temporary string.
    floating->setText(std::string("+").append(std::to_string(points)));
  }
  // The box keeps a handle, not a pointer, as the text belongs to the pool and can be returned or
  // destroyed independently of the box.
  box->scoreText = engine::Handle<engine::Node>(text);
}

Character* GameController::Singer(bool isOpponent) const {
  const MapData* map = mapData.get();
  // Callers must expect null, both without a map and when the map has no singer on that side.
  if (!map) return nullptr;
  return isOpponent ? map->opPlayer.get() : map->myPlayer.get();
}

void GameController::ReturnScoreText(engine::Node* text) {
  if (text) boxNumPool.ReturnObject(text, false);
}
