#pragma once
// Character: a singer standing on the stage during a round (the player's, the opponent and, on
// some stages, a third one that only keeps the beat). It is drawn by one SpriteRenderer and moved
// by an engine::Animator; it turns the gameplay's note calls and the music's beats into
// triggers and the "IdleSpeed" float on that animator, and into a tint of its sprite.
//
// The names on the animator are the whole contract with a character's animation asset; each is
// used only when the animator declares a parameter of exactly that name:
//   "Idle" (trigger), "IdleSpeed" (float), "Sing<n>", "SingLongStart<n>", "SingLongEnd<n>",
//   "MissTap<n>" (triggers; <n> the decimal index).
// A missing tap or hold pose of index 4..7 falls back to index % 4. While the level flow's
// isSwapCharacter is set (read through ILevelFlow; the singers have traded places and are drawn
// mirrored) the indices 0<->3 and 4<->7 trade too.
//
// The character keeps no timer: a pose holds until the animator leaves it, and every beat sets
// "Idle" again and restores the sprite's own colour. Main thread only.
#include <string>

#include "audio/ITick.h"
#include "characters/ISinger.h"
#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

class Character : public engine::Component, public ISinger, public IBPMTick {
 public:
  /* FIELDS (the first eight are set by the stage's author) */
  engine::Handle<engine::Animator> animator;  ///< weak: receives the triggers and the idle speed
  std::string idleClip;                       ///< name of the idle clip in the animator's controller
  float idleSpeedScale = 1;
  engine::Sprite icon;                         ///< the health bar's normal portrait
  engine::Sprite iconDie;                      ///< the health bar's losing portrait
  float offsetShowCam = 1;                     ///< distance from the centre to the camera's left/right points
  engine::Handle<engine::Node> footTransform;  ///< weak: the feet; none: the object's own position
  engine::Color colorChangeWhenMiss{85 / 255.0f, 40 / 255.0f, 193 / 255.0f, 1};
  float idleSpeed = 1;                                    ///< computed at the last beat
  engine::Handle<engine::SpriteRenderer> spriteRenderer;  ///< weak: found at creation
  engine::Color normalColor = engine::Color::white();     ///< the sprite's colour at creation

  /* NOTES AND BEATS (ISinger, IBPMTick) */
  void Sing(int index) override;           ///< tap pose; restores the normal colour
  void SingLongStart(int index) override;  ///< clears the hold triggers, hold pose; restores the colour
  void SingLongEnd(int index) override;    ///< clears the hold triggers, release pose; colour unchanged
  void MissTap(int index) override;        ///< miss pose (no fallback) and the miss tint
  void Tick(int bpm) override;             ///< same as Idle
  // One beat at `tempo`: "Idle", "IdleSpeed" = idle clip length * scale / (60 / tempo), normal colour.
  void Idle(int tempo);

  /* PLACEMENT */
  engine::Vec3 GetCenterPosition() const;  ///< centre of the sprite's world bounds
  engine::Vec3 GetLeftPosition() const;    ///< centre - (offsetShowCam, 0, 0)
  engine::Vec3 GetRightPosition() const;   ///< centre + (offsetShowCam, 0, 0)
  engine::Vec3 GetBottomPosition() const;  ///< centre - half the bounds' height
  engine::Vec3 GetFootPosition() const;    ///< world position of footTransform, or of this object
  // Moves this object so that its foot point lands on `point`.
  void SetPosition(engine::Vec3 point);
  int GetSortingOrder() const;  ///< the sprite's sorting order; 0 without a sprite
  void SetSortingOrder(int order);

  // The index as posed: 0<->3 and 4<->7 trade while the swap flag is set.
  static int GetAnimIndex(int index);

 protected:
  void on_create() override;

 private:
  // Sets prefix + mirrored index when declared, else retries once with index % 4.
  void SetPoseTrigger(const char* prefix, int index);
  void ResetLongTriggers();
  void SetTriggerIfDeclared(const std::string& name);
  void SetColor(engine::Color color);
};
