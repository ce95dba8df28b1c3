/*
 * Turns note calls and beats into animator triggers and a sprite tint, and works out where the
 * sprite stands. A pose call mirrors its index through GetAnimIndex, builds a trigger name from
 * the result and sets that trigger if the animator declares it, so an asset without the pose keeps
 * its current state. The miss tint stays until Sing, SingLongStart or Idle puts normalColor back.
 * on_create has to run before these calls, because it finds the sprite and records that colour.
 */
#include "characters/Character.h"

#include <string>

#include "characters/CommonUtils.h"
#include "core/GameConstants.h"
#include "core/ILevelFlow.h"

/* NOTES AND BEATS */

int Character::GetAnimIndex(int index) {
  // The flow is looked up on every call, so a change of the swap flag counts from the next pose
  // on. The mapping is its own inverse.
  const ILevelFlow* flow = ILevelFlow::Live();
  if (!flow || !flow->IsSwapCharacter()) return index;
  switch (index) {
    case 0:
      return 3;
    case 3:
      return 0;
    case 4:
      return 7;
    case 7:
      return 4;
    default:
      return index;
  }
}

void Character::SetTriggerIfDeclared(const std::string& name) {
  engine::Animator* a = animator.get();
  if (a && CommonUtils::HasParameter(name, a)) a->set_trigger(name);
}

void Character::SetPoseTrigger(const char* prefix, int index) {
  engine::Animator* a = animator.get();
  const std::string name = prefix + std::to_string(GetAnimIndex(index));
  if (a && CommonUtils::HasParameter(name, a)) {
    a->set_trigger(name);
    return;
  }
  // Poses 4..7 are extras that most assets lack: fall back to the basic direction once.
  const int reduced = index % 4;
  if (reduced == index) return;
  const std::string fallback = prefix + std::to_string(GetAnimIndex(reduced));
  if (a && CommonUtils::HasParameter(fallback, a)) a->set_trigger(fallback);
}

// Clears both hold triggers for all eight indices, because nothing here records which one was set
// last; one still pending could otherwise compete with the pose set next. Covering the whole range
// also makes mirroring unnecessary.
void Character::ResetLongTriggers() {
  engine::Animator* a = animator.get();
  if (!a) return;
  for (int n = 0; n <= 7; ++n) {
    for (const char* prefix : {"SingLongStart", "SingLongEnd"}) {
      const std::string name = prefix + std::to_string(n);
      if (CommonUtils::HasParameter(name, a)) a->reset_trigger(name);
    }
  }
}

void Character::SetColor(engine::Color color) {
  if (engine::SpriteRenderer* sr = spriteRenderer.get()) sr->color = color;
}

void Character::Sing(int index) {
  SetPoseTrigger("Sing", index);
  SetColor(normalColor);
}

void Character::SingLongStart(int index) {
  ResetLongTriggers();
  SetPoseTrigger("SingLongStart", index);
  SetColor(normalColor);
}

void Character::SingLongEnd(int index) {
  ResetLongTriggers();
  SetPoseTrigger("SingLongEnd", index);
}

void Character::MissTap(int index) {
  SetTriggerIfDeclared("MissTap" + std::to_string(GetAnimIndex(index)));
  SetColor(colorChangeWhenMiss);
}

void Character::Idle(int tempo) {
  SetTriggerIfDeclared("Idle");
  // Seconds per beat: a tempo of 120 gives 0.5, so a one-second clip at scale 1 gets speed 2 and
  // plays through once per beat.
  const float beatPeriod = 60.0f / static_cast<float>(tempo);
  const engine::Animator* a = animator.get();
  const float clipLength = a ? a->clip_length(idleClip) : 0.0f;
  // A tempo of 0 makes the beat period infinite and the speed 0: the idle pose then stands still.
  idleSpeed = clipLength * idleSpeedScale / beatPeriod;
  if (engine::Animator* am = animator.get(); am && CommonUtils::HasParameter("IdleSpeed", am))
    am->set_float("IdleSpeed", idleSpeed);
  SetColor(normalColor);
}

void Character::Tick(int bpm) { Idle(bpm); }

/* PLACEMENT */

engine::Vec3 Character::GetCenterPosition() const {
  // The bounds are flat and start at a corner, so half the size is added to reach the centre and
  // the depth comes from the sprite's own transform.
  if (const engine::SpriteRenderer* sr = spriteRenderer.get()) {
    const engine::Rect b = sr->world_bounds();
    return {b.x + b.w / 2, b.y + b.h / 2, sr->transform().position().z};
  }
  return transform().position();
}

engine::Vec3 Character::GetLeftPosition() const { return GetCenterPosition() + engine::Vec3(-1, 0, 0) * offsetShowCam; }

engine::Vec3 Character::GetRightPosition() const { return GetCenterPosition() + engine::Vec3(1, 0, 0) * offsetShowCam; }

engine::Vec3 Character::GetBottomPosition() const {
  const engine::SpriteRenderer* sr = spriteRenderer.get();
  const float halfHeight = sr ? sr->world_bounds().h / 2 : 0.0f;
  return GetCenterPosition() + engine::Vec3(0, -1, 0) * halfHeight;
}

engine::Vec3 Character::GetFootPosition() const {
  if (const engine::Node* foot = footTransform.get()) return foot->transform().position();
  return transform().position();
}

// Keeps the offset from object to feet: with the object at (2, 1) and its feet at (2, 0), the
// offset is (0, -1), so a target of (5, 0) puts the object at (5, 1).
void Character::SetPosition(engine::Vec3 point) {
  const engine::Vec3 own = transform().position();
  const engine::Vec3 footOffset = GetFootPosition() - own;
  transform().set_position(point - footOffset);
}

int Character::GetSortingOrder() const {
  const engine::SpriteRenderer* sr = spriteRenderer.get();
  return sr ? sr->sorting_order : 0;
}

void Character::SetSortingOrder(int order) {
  if (engine::SpriteRenderer* sr = spriteRenderer.get()) sr->sorting_order = order;
}

/* LIFECYCLE */

void Character::on_create() {
  // The object's own sprite wins over one found among its children. With neither, normalColor
  // stays white and the colour and sorting calls do nothing.
  engine::SpriteRenderer* sr = node()->get_component<engine::SpriteRenderer>();
  if (!sr) sr = node()->get_component_in_children<engine::SpriteRenderer>(true);
  spriteRenderer = sr;
  if (!sr) return;
  normalColor = sr->color;
  // A hidden character still runs its animator and takes every call; only its sprite is not drawn.
  sr->visible = GameConstants::SHOW_CHARACTERS > 0;
}
