#pragma once
// StageCharacters: builds our singers as scene objects: a SpriteRenderer (pivot at the feet, so
// the object's position is the foot point), an engine::Animator with the character's controller
// and a Character wired to both. The controller's states:
//   "Idle"              loops the idle frames at the speed of the "IdleSpeed" float; the "Idle"
//                       trigger restarts it (only from Idle, so a pose plays out first)
//   "Sing<n>"           the tap pose of direction n (0..3), one pass, then Idle
//   "SingLongStart<n>"  the hold pose, held until released
//   "SingLongEnd<n>"    the release, one pass, then Idle
//   "MissTap<n>"       the miss pose, one pass, then Idle
// Each pose state is entered from any state by the trigger of the same name.
#include <memory>
#include <string>

#include "characters/Character.h"
#include "characters/StageArt.h"
#include "engine/anim/animator.h"
#include "engine/scene/node.h"

namespace stage_art {

// The controller of a character (built once per character and shared).
std::shared_ptr<const engine::AnimatorController> CharacterController(StageCharacter who);
// A new singer named `name` under `parent` at local position `local`, drawn at `sortingOrder`.
// Returns its Character.
Character* CreateStageCharacter(engine::Node* parent, StageCharacter who, const std::string& name, engine::Vec3 local,
                                int sortingOrder);

}  // namespace stage_art
