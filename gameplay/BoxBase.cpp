/*
 * Takes a box through one use with flags that are set once and stay set: initBox clears them,
 * on_update marks the field crossings, touchedBox marks the hit and touchEnd marks the end. A
 * short box is hit and ended within one touchedBox call, while a long one stays open until its top
 * passes the tap line or touchEnd is called for it. Each new use needs initBox and also
 * setScaleBox, because initBox leaves sizeY alone and sizeY decides whether the box is long. What
 * the box does to the round goes through round(), which is checked for null because the controller
 * is held weakly.
 */
#include "gameplay/BoxBase.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "core/GameConstants.h"
#include "engine/log/log.h"
#include "gameplay/GameController.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/RoundRules.h"

namespace {

constexpr const char* TAG = "BoxBase";

// DEFAULT_BOX_SIZE divides lengths and scores; a remote value of 0 must not turn them infinite.
float BoxSize() {
  const float size = GameConstants::DEFAULT_BOX_SIZE;
  // Infinity is refused as well as 0: dividing by it would turn every finite length into 0.
  if (std::isfinite(size) && size > 0) return size;
  static bool warned = false;
  if (!warned) {
    warned = true;
    engine::log_warning(TAG, "DEFAULT_BOX_SIZE " + std::to_string(size) + " is not a positive size; using 1.6");
  }
  return 1.6f;
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

// 1.5 starts as "1.500000" and becomes "1.5"; 2 is cut to "2." and then loses its point. The cut
// stops at the point, so 10 keeps its own zero.
std::string NumberText(float value) {
  std::string text = std::to_string(value);
  // The default float text: no trailing zeros ("1.5", "2").
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

/* SET-UP */

// The one place a box sees its controller as more than the round's interface to boxes.
IBoxRound* BoxBase::round() const { return controller.get(); }

void BoxBase::setInfo(GameController* owner, ObjectPool* ownerPool) {
  controller = engine::Handle<GameController>(owner);
  pool = ownerPool;
}

void BoxBase::initBox(int id, int sectionNum, float sectionSpeed, float /*length*/, NoteList* notes,
                      NoteList* extraNotes, engine::Vec3 position, int boxLane, int anim, bool opponent,
                      bool showNote) {
  touchOffset = touchContainerY = heldLength = 0;
  isEnded = hasEnteredTop = hasEnteredBottom = hasExitedBottom = false;
  isTriggerPerfect = isJudged = canTouchLong = isLastBox = isTouched = false;
  judgement = JudgeState::BAD;
  // A reused box must not keep its last use's neighbours: the singer focus follows these links.
  Unlink();

  speed = sectionSpeed;
  boxID = id;
  num = sectionNum;
  listNotes = notes;
  listNotesExtra = extraNotes;
  lane = boxLane;
  isOpponent = opponent;
  isShowNote = showNote;
  animIndex = anim;
  transform().set_local_position(position);
  scoreText.reset();

  start_routine(RefreshAfterFixedStep());
  // Reads lane, isOpponent and isShowNote, so it must follow their assignment above.
  PickPictures();
}

void BoxBase::PickPictures() {
  const std::vector<engine::Sprite>& icons = isOpponent ? iconSpriteListOpponent : iconSpriteList;
  if (engine::SpriteRenderer* picture = icon.get()) {
    // A lane without a picture in the list keeps the sprite the renderer already had.
    if (lane >= 0 && static_cast<size_t>(lane) < icons.size()) picture->sprite = icons[static_cast<size_t>(lane)];
    picture->visible = isShowNote;
  }
  const std::vector<engine::Sprite>& lines = isOpponent ? lineSpriteListOpponent : lineSpriteList;
  // The lane must exist in the player's list as well as in the chosen one. With four player
  // pictures and three opponent ones, an opponent's box in lane 3 keeps its old line picture.
  const bool hasLine =
      lane >= 0 && static_cast<size_t>(lane) < lineSpriteList.size() && static_cast<size_t>(lane) < lines.size();
  if (engine::SpriteRenderer* picture = line.get()) {
    if (hasLine) picture->sprite = lines[static_cast<size_t>(lane)];
    picture->node()->set_active(isShowNote);
  }
  // Only the sprite is set here; touchedBox shows the clone's node at the hit.
  if (engine::SpriteRenderer* picture = lineClone.get())
    if (hasLine) picture->sprite = lines[static_cast<size_t>(lane)];
}

engine::Routine BoxBase::RefreshAfterFixedStep() {
  co_await engine::next_fixed_step();
  // Only the picture is refreshed here. Clearing the hit state at this point (as the box once
  // did) would let a box hit before the first fixed step be hit and scored a second time.
  if (engine::SpriteRenderer* picture = icon.get()) picture->visible = isShowNote && !isTouched;
}

void BoxBase::setScaleBox(float size, int /*num*/) {
  // Stored for short boxes too, since IsLong, the top of the box and the cost of a miss are all
  // worked out from it later.
  sizeY = size;
  if (IsLongNote(0, size)) {
    if (engine::Node* hold = lineObj.get()) {
      hold->set_active(isShowNote);
      hold->transform().set_local_scale({1, size, 0});
    }
  } else {
    const float boxSize = BoxSize();
    transform().set_local_scale({boxSize, boxSize, 0});
  }
}

bool BoxBase::IsLongNote(int /*num*/, float size) { return size >= GameController::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE; }

// Clears a neighbour's link only while it still points here, because a reused neighbour may
// already be linked to another box. The two neighbours are not joined to each other: taking B out
// of A-B-C leaves A without a next box and C without a previous one.
void BoxBase::Unlink() {
  if (BoxBase* prev = previousBox.get())
    if (prev->nextBox.get() == this) prev->nextBox.reset();
  if (BoxBase* next = nextBox.get())
    if (next->previousBox.get() == this) next->previousBox.reset();
  previousBox.reset();
  nextBox.reset();
}

/* PER FRAME */

void BoxBase::on_update() {
  IBoxRound* c = round();
  if (!c || !c->isPlaying() || isBoxTouchFail) return;

  // The flag keeps the count to one per use, though the test may hold for many frames.
  if (!hasEnteredTop && c->isTriggerEnterTop(this)) {
    hasEnteredTop = true;
    c->countBoxInScreen();
  }
  if (!hasEnteredBottom && c->isTriggerEnterBottom1(this)) {
    hasEnteredBottom = true;
    if (GameConstants::IS_TEST_MODE) {
      touchedBox(0, c->ContainerWorldY());
    } else {
      // Does nothing for a box that was hit, so one still being held can cross this marker without
      // a miss.
      checkMiss();
    }
    // A miss may have lost the round; a box does nothing more once the round stops playing.
    if (!c->isPlaying()) return;
  }
  if (!hasExitedBottom && c->isTriggerExitBottom1(this)) {
    hasExitedBottom = true;
    if (GameConstants::IS_TEST_MODE) {
      // Must be set before touchEnd, which scores from heldLength. A hold that has already ended
      // is not scored again.
      heldLength = sizeY;
      touchEnd();
    }
    endMoving();
    return;  // back in the pool: nothing of this use is left to do
  }
  if (c->isTriggerPerfect(this)) {
    if (!isOpponent) {
      if (IsLong() && isTouched && isTopPassed()) touchEnd();
      return;
    }
    // The opponent plays its box when the line reaches it; a box hit already answers false.
    touchedBox(0, c->ContainerWorldY());
  }
  if (isOpponent) {
    // No touch is reported for an opponent's hold, so the distance fallen since the hit takes its
    // place: hit at height 3 and now at 1 gives 2.
    if (IsLong() && isTouched) longTouchedBox(startTouchPositionY - WorldY());
    return;
  }
  // Checked here as well as in longTouchedBox, so a player's hold ends at its top even in a frame
  // with no touch report.
  if (IsLong() && isTouched && isTopPassed()) touchEnd();
}

/* TOUCHES */

bool BoxBase::touchedBox(float offset, float containerY) {
  if (isTouched) return false;
  IBoxRound* c = round();
  // Leaves before isTouched is set, so without a round the box stays unhit.
  if (!c) return false;
  c->TruePressButton(isOpponent);
  if (!isOpponent) c->GainHealth(1);

  if (engine::SpriteRenderer* picture = icon.get()) picture->visible = false;
  touchOffset = offset;
  touchContainerY = containerY;
  // Set before anything below can call touchEnd, which returns at once for a box that is not hit.
  isTouched = true;
  startTouchPositionY = WorldY();

  // The judgement has to come before touchEnd, which uses it for the score; a short box reaches
  // touchEnd further down in this same call.
  if (!isOpponent && !isJudged) {
    judgeTouch();
    isJudged = true;
  }

  Character* singer = c->Singer(isOpponent);
  if (IsLong()) {
    canTouchLong = true;
    engine::Node* hold = lineObj.get();
    if (hold) hold->set_active(false);
    // The clone starts at the hold line's place and scale, so the swap keeps the picture where it
    // was, and longTouchedBox can then shrink the clone while lineObj keeps its full size.
    if (engine::Node* clone = cloneLineObj.get()) {
      clone->set_active(isShowNote);
      if (hold) {
        clone->transform().set_position(hold->transform().position());
        clone->transform().set_local_scale(hold->transform().local_scale());
      }
    }
    // The hold starts before a late hit may end it at once, so the lane's loop and the
    // singer's held pose are always stopped again by touchEnd.
    if (!isOpponent) c->StartLoopTouchAnim(lane);
    if (singer) singer->SingLongStart(animIndex);
    if (isTopPassed()) touchEnd();
  } else {
    if (!isOpponent) c->PlayTouchAnim(lane);
    if (singer) singer->Sing(animIndex);
    touchEnd();
  }
  if (GameConstants::IS_TEST_MODE && isLastBox) c->SetSafePositionY(getTopAnchor() + 99999);
  return true;
}

void BoxBase::judgeTouch() {
  IBoxRound* c = round();
  if (!c) return;
  judgement = c->PlayBoxTouchedEffectText(this);
  if (judgement == JudgeState::PERFECT) c->addTouchEffect(transform().position());
}

void BoxBase::longTouchedBox(float d) {
  if (isEnded || !IsLong()) return;
  // Taken before the touchEnd below, so the last stretch counts. The maximum means that a smaller
  // or negative d never shortens the hold.
  heldLength = std::max(heldLength, d);
  if (engine::Node* clone = cloneLineObj.get()) {
    const IBoxRound* c = round();
    const engine::Vec3 at = clone->transform().position();
    clone->transform().set_position({at.x, c ? c->TapLineY() : at.y, at.z});
    const engine::Vec3 scale = clone->transform().local_scale();
    // What is left of the hold runs from the tap line to the top of the box. With sizeY 5, the
    // line at 0 and the origin at -2, d is 2 and the scale becomes 3, just the distance to the top
    // at 3. The clamp stops the line from flipping over once d exceeds sizeY.
    clone->transform().set_local_scale({scale.x, std::max(0.0f, sizeY - d), 1});
  }
  if (isTopPassed()) touchEnd();
}

// Subtracting touchOffset measures the hold from the point of the hit: with an offset of 0.2 and d
// at 1.0, notes up to subSizeY 0.8 are returned. The pointers lead into the section's own list and
// are good only while that list lives unchanged.
std::vector<NoteData*> BoxBase::getListNotes(float d) {
  std::vector<NoteData*> out;
  if (!listNotes) return out;
  for (NoteData& note : *listNotes)
    if (!note.isPlayed && note.subSizeY <= std::fabs(d) - touchOffset) {
      // The mark is kept in the section's note, not in the box, so initBox does not clear it.
      note.isPlayed = true;
      out.push_back(&note);
    }
  return out;
}

// Unlike getListNotes this ignores touchOffset, so d at 1.0 reaches extra notes up to 1.0 whatever
// the offset of the hit.
std::vector<NoteData*> BoxBase::getListNotesTrack2(float d) {
  std::vector<NoteData*> out;
  if (!listNotesExtra) return out;
  for (NoteData& note : *listNotesExtra)
    if (!note.isPlayed && note.subSizeY <= std::fabs(d)) {
      note.isPlayed = true;
      out.push_back(&note);
    }
  return out;
}

// Takes the notes at the very start of the box and marks them, so a later getListNotes does not
// return them again.
std::vector<NoteData*> BoxBase::getListNotesFirst() {
  std::vector<NoteData*> out;
  if (!listNotes) return out;
  for (NoteData& note : *listNotes)
    if (!note.isPlayed && note.subSizeY == 0) {
      note.isPlayed = true;
      out.push_back(&note);
    }
  return out;
}

void BoxBase::touchEnd() {
  if (!isTouched || isEnded) return;
  IBoxRound* c = round();
  // Ended first: whatever the score update sets off cannot end (and score) this box again.
  isEnded = true;
  // Only a player's box scores. Without a round the box still counts as ended, but no points are
  // given.
  if (c && !isOpponent) c->updateScore(RoundRules::AddPoints(c->RoundScore(), calculateScore()));
  if (IsLong() && c) {
    c->StopLoopTouchAnime(lane);
    if (Character* singer = c->Singer(isOpponent)) singer->SingLongEnd(animIndex);
    if (!isOpponent) {
      // Comes on top of the 1 health given at the hit; a result below 1 adds nothing.
      const int n = RoundRules::HoldHealthGain(heldLength, BoxSize(), GameConstants::MAX_HOLD_LENGTH);
      if (n >= 1) c->GainHealth(n);
    }
  }
  if (engine::Node* clone = cloneLineObj.get()) clone->set_active(false);
}

/* SCORE */

int BoxBase::calculateLength(float length) {
  // With a box size of 1.6, a length of 4.8 gives 4.8 / 1.6 * 0.5 = 1.5, rounded up to 2 units if
  // the maximum allows.
  return RoundRules::HoldUnits(length, BoxSize(), GameConstants::MAX_HOLD_LENGTH);
}

int BoxBase::calculateScore() const {
  const IBoxRound* c = round();
  if (!c) return 0;
  return RoundRules::BoxScore(IsLong(), heldLength, BoxSize(), c->GetScoreTouchedBonus(judgement), c->DifficultMode());
}

/* QUERIES */

float BoxBase::WorldY() const { return transform().position().y; }

float BoxBase::getTopAnchor() const { return WorldY() + sizeY; }

float BoxBase::getTopAnchorLocal() const { return transform().local_position().y + sizeY + 0.1f; }

// The box falls, so its top comes down to the line: with sizeY 3 and the line at 0, this turns
// true once the origin reaches -3. Without a tap line it stays false.
bool BoxBase::isTopPassed() const {
  const IBoxRound* c = round();
  if (!c || !c->HasTapLine()) return false;
  return c->TapLineY() >= getTopAnchor() + OFFSET_Y_END_LONG_NOTE;
}

void BoxBase::checkMiss() {
  IBoxRound* c = round();
  if (!c || isTouched || !c->isPlaying()) return;
  // A missed long box costs units for its whole height, not for one tap: sizeY 6.4 with a box size
  // of 1.6 makes 2, if the maximum allows.
  c->MissTap(IsLong() ? calculateLength(sizeY) : 1);
}

void BoxBase::endMoving() {
  IBoxRound* c = round();
  node()->set_active(false);
  if (pool) pool->ReturnObject(node());
  Unlink();
  if (c) c->countBoxPass();
  if (engine::Node* clone = cloneLineObj.get()) clone->set_active(false);
  // The floating text goes back to the controller apart from the box, and the handle is dropped so
  // that the next use cannot return it again.
  if (engine::Node* text = scoreText.get()) {
    if (c) c->ReturnScoreText(text);
    scoreText.reset();
  }
}

// Clears less than initBox: the links, note lists, judgement and sizeY stay, so it cannot stand in
// for a new set-up.
void BoxBase::reset() {
  canTouchLong = isTouched = isJudged = isEnded = false;
  hasEnteredTop = hasEnteredBottom = hasExitedBottom = isTriggerPerfect = isLastBox = false;
  num = 0;
  speed = 0;
  touchOffset = touchContainerY = heldLength = 0;
}

std::string BoxBase::getLog() const {
  const std::string rule = "=============================================";
  std::string text = rule + " \nNum :: " + std::to_string(num) + " - Speed :: " + NumberText(speed) +
                     " - islongnote : " + BoolText(IsLong()) + " - sizeY : " + NumberText(sizeY) + " - isop " +
                     BoolText(isOpponent);
  // A null list adds no lines; the second rule divides the main notes from the extra ones.
  auto add = [&](const NoteList* notes) {
    if (!notes) return;
    for (const NoteData& note : *notes)
      text += "\n NoteId :: " + std::to_string(note.noteId) + " - length :: " + NumberText(note.length);
  };
  add(listNotes);
  text += rule;
  add(listNotesExtra);
  return text;
}
