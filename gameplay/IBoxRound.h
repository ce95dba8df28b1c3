#pragma once
// IBoxRound: what a box may ask of the round it falls in, and all it may ask.
//
// The round controller implements it. A box keeps its controller weakly (BoxBase::controller)
// and goes through these calls only, never through the controller's fields: the health bar, the
// score-text pool, the stage's singers and the field's markers stay the round's own. Main
// thread only.
#include "engine/core/math.h"
#include "gameplay/JudgeState.h"

namespace engine {
class Node;
}
class BoxBase;
class Character;

class IBoxRound {
 public:
  virtual ~IBoxRound() = default;

  /* THE ROUND */
  virtual bool isPlaying() const = 0;     ///< boxes act only while the round plays
  virtual int RoundScore() const = 0;     ///< the round's score so far
  virtual int DifficultMode() const = 0;  ///< 0 easy, 1 normal, 2 hard

  /* THE FIELD */
  virtual bool HasTapLine() const = 0;
  virtual float TapLineY() const = 0;         ///< world height of the tap line (0 without one)
  virtual float ContainerWorldY() const = 0;  ///< world height of the boxes' container (0 without one)
  virtual bool isTriggerEnterTop(const BoxBase* box) const = 0;
  virtual bool isTriggerEnterBottom1(const BoxBase* box) const = 0;
  virtual bool isTriggerExitBottom1(const BoxBase* box) const = 0;
  // The tap line is at or above the box's origin; moves the singer focus when it is.
  virtual bool isTriggerPerfect(BoxBase* box) = 0;
  virtual void countBoxInScreen() = 0;
  virtual void countBoxPass() = 0;

  /* HITS, MISSES AND SCORE */
  // Judges the box's first hit by its distance from the tap line and shows the judgement.
  virtual JudgeState PlayBoxTouchedEffectText(BoxBase* box) = 0;
  virtual int GetScoreTouchedBonus(JudgeState state) const = 0;
  virtual void updateScore(int total) = 0;
  virtual void TruePressButton(bool isOpponent) = 0;
  virtual void MissTap(int count) = 0;
  // The player's health rises by units (nothing without a health bar).
  virtual void GainHealth(int units) = 0;

  /* FEEDBACK */
  virtual void PlayTouchAnim(int lane) = 0;
  virtual void StartLoopTouchAnim(int lane) = 0;
  virtual void StopLoopTouchAnime(int lane) = 0;
  virtual void addTouchEffect(engine::Vec3 position) = 0;
  // The stage's singer of a side (the opponent's or the player's); nullptr without one.
  virtual Character* Singer(bool isOpponent) const = 0;
  // Takes back a floating score text that followed a box, hidden.
  virtual void ReturnScoreText(engine::Node* text) = 0;
  // The test switch's last box was hit: the field is safe up to y.
  virtual void SetSafePositionY(float y) = 0;
};
