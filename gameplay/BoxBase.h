#pragma once
// BoxBase: one box of the note field, a note that falls down its lane towards the tap line.
//
// A box is short (one tap) or long (a tap and then a hold along its hold line): a box whose
// height sizeY is at least GameController::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE is long. The round
// controller takes box objects from its pools, sets each up for one section of the chart
// (initBox, setScaleBox) and reports touches to it; the box keeps the record of its hit, hold and
// release, tests each frame where it stands against the field's markers, reports misses and
// passes, asks the controller for its judgement, gives the player points and health, makes the
// singers sing and goes back to its pool once it has left the field.
//
// A box's height is taken at its origin (the centre of its head); it reaches sizeY upward from
// there. A player's box is hit by a touch; an opponent's box plays itself when it reaches the
// line. Points and health are given at most once per use. The templates ("boxes/short",
// "boxes/long", GameScene.h) set the sprite lists and the picture fields. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "chart/LevelData.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "gameplay/JudgeState.h"

class GameController;
class IBoxRound;
class ObjectPool;

class BoxBase : public engine::Component {
 public:
  /* CONSTANTS */
  static constexpr float SIZE_X = 0.79f;                 ///< half width of a box's hit column
  static constexpr float EXTRA_X = 0.3f;                 ///< extra half width of the loose hit test
  static constexpr float OFFSET_Y_END_LONG_NOTE = 0.0f;  ///< added to the box's top in isTopPassed

  /* PICTURES (set by the template, not changed by code) */
  std::vector<engine::Sprite> iconSpriteList;          ///< note picture per lane, player's boxes
  std::vector<engine::Sprite> iconSpriteListOpponent;  ///< note picture per lane, opponent's boxes
  std::vector<engine::Sprite> lineSpriteList;          ///< hold-line picture per lane, player's boxes
  std::vector<engine::Sprite> lineSpriteListOpponent;  ///< hold-line picture per lane, opponent's boxes

  /* STATE (public: the controller and tests read it) */
  int boxID = 0;                                     ///< the controller's spawn count when this use began
  int num = 0;                                       ///< the section's "num"
  NoteList* listNotes = nullptr;                     ///< weak: the section's "notes" (owned by the level data)
  NoteList* listNotesExtra = nullptr;                ///< weak: the section's "extra_notes"
  std::shared_ptr<SectionRow> sectionRow;            ///< keeps the row of the two lists alive while this use lasts
  bool isTouched = false;                            ///< hit
  float speed = 0;                                   ///< the section's "speed"
  bool canTouchLong = false;                         ///< a long box that was hit and may now be held
  float sizeY = 0;                                   ///< height in field units, upward from the origin
  bool isBoxTouchFail = false;                       ///< while set, the box does nothing in its per-frame step
  float startTouchPositionY = 0;                     ///< world height at the moment of the hit
  engine::Handle<engine::Node> lineObj;              ///< weak: the hold line of a long box
  engine::Handle<engine::Node> cloneLineObj;         ///< weak: the copy that shrinks while held
  engine::Handle<engine::Node> scoreText;            ///< weak: a floating points text following the box
  engine::Handle<engine::SpriteRenderer> icon;       ///< weak: the note picture
  engine::Handle<engine::SpriteRenderer> line;       ///< weak: the picture of lineObj
  engine::Handle<engine::SpriteRenderer> lineClone;  ///< weak: the picture of cloneLineObj
  bool isLastBox = false;                            ///< the round's last box
  // Weak: given by setInfo. The box reaches it only as IBoxRound (round()), never its fields.
  engine::Handle<GameController> controller;
  ObjectPool* pool = nullptr;  ///< weak: owned by the controller, which outlives its boxes' use
  float touchOffset = 0;       ///< how far the tap line stood above the origin at the hit
  float touchContainerY = 0;   ///< the container's height at the hit (kept only)
  float heldLength = 0;        ///< the largest hold distance reported while held
  bool isEnded = false;        ///< the hit or hold was ended and scored
  bool hasEnteredTop = false;
  bool hasEnteredBottom = false;
  bool hasExitedBottom = false;
  bool isTriggerPerfect = false;  ///< set by the singer focus when the box reaches the tap line
  bool isJudged = false;
  JudgeState judgement = JudgeState::BAD;
  int lane = 0;
  bool isOpponent = false;
  engine::Handle<BoxBase> nextBox;      ///< weak: next box in spawn order
  engine::Handle<BoxBase> previousBox;  ///< weak: previous box in spawn order
  bool isShowNote = true;               ///< pictures shown; a hidden box still falls and plays
  int animIndex = 0;                    ///< the singer's animation (the section's "note_id")

  /* SET-UP (the controller) */
  // Keeps the controller and the pool; once, when the box object is made.
  void setInfo(GameController* controller, ObjectPool* pool);
  // Sets the box up for one section: clears its hit state and its links, stores the section's
  // values, places it (local position in the container) and picks its pictures. `length` is not kept.
  void initBox(int boxID, int num, float speed, float length, NoteList* notes, NoteList* extraNotes,
               engine::Vec3 position, int lane, int animIndex, bool isOpponent, bool isShowNote);
  // Gives the box its height: a long size shows the hold line stretched to it; a short one
  // scales the box to DEFAULT_BOX_SIZE. `num` is not used.
  void setScaleBox(float size, int num);
  // size >= GameController::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE; `num` is not used.
  static bool IsLongNote(int num, float size);
  bool IsLong() const { return IsLongNote(num, sizeY); }

  /* TOUCHES (the controller) */
  // The hit: false when the box was hit already. offset: the tap line's height above the origin.
  bool touchedBox(float offset, float containerY);
  // One frame of a hold, d = the tap line's world height minus the box's world height.
  void longTouchedBox(float d);
  // The notes of listNotes the hold has reached (subSizeY <= |d| - touchOffset), each once.
  std::vector<NoteData*> getListNotes(float d);
  // Ends the hit or hold and scores it; nothing unless hit and not yet ended.
  void touchEnd();

  /* QUERIES */
  float WorldY() const;             ///< world height of the origin
  float getTopAnchor() const;       ///< world height + sizeY
  float getTopAnchorLocal() const;  ///< local height + sizeY + 0.1
  bool isTopPassed() const;         ///< the tap line is at or above the top
  // ceil(length / DEFAULT_BOX_SIZE * 0.5), clamped to 1..MAX_HOLD_LENGTH: a long box's health units.
  static int calculateLength(float length);
  int calculateScore() const;
  bool isBonus() const { return false; }
  std::vector<NoteData*> getListNotesTrack2(float d);
  std::vector<NoteData*> getListNotesFirst();
  // The box's values and its notes as text, for the debug log.
  std::string getLog() const;

  /* OTHER STEPS */
  void checkMiss();
  void judgeTouch();
  // Hides the box and gives it back to its pool; counts it as passed.
  void endMoving();
  void reset();

 protected:
  void on_update() override;

 private:
  IBoxRound* round() const;  ///< the controller as the round boxes see; nullptr once it is gone
  engine::Routine RefreshAfterFixedStep();
  void PickPictures();
  void Unlink();
};
