/*
 * Reads the keyboard on each update and turns arrow presses into pose calls on one Character. Two
 * flags, of which the number keys leave at most one set, choose between taps and misses; with
 * neither set, the arrows hold and release.
 */
#include "characters/TestCharacterController.h"

#include "core/DebugList.h"
#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"

void TestCharacterController::on_start() {
  if (!character)
    if (engine::SceneTree* tree = engine::SceneTree::current()) character = tree->find_component<Character>();
}

void TestCharacterController::on_update() {
  if (!DebugList::developmentKeys) return;
  const engine::Input* input = engine::Input::current();
  if (!input) return;
  if (input->key_down(engine::Key::NUM_0)) isTapMode = isMissMode = false;
  if (input->key_down(engine::Key::NUM_1)) {
    isTapMode = true;
    isMissMode = false;
  }
  if (input->key_down(engine::Key::NUM_2)) {
    isMissMode = true;
    isTapMode = false;
  }
  // Looked up on each update because the handle is weak: the character may have gone since the
  // last one.
  Character* c = character.get();
  if (!c) return;
  constexpr engine::Key ARROWS[] = {engine::Key::LEFT, engine::Key::DOWN, engine::Key::UP, engine::Key::RIGHT};
  for (int index = 0; index < 4; ++index) {
    if (!input->key_down(ARROWS[index])) continue;
    if (isTapMode) c->Sing(index);
    else if (isMissMode) c->MissTap(index);
    else c->SingLongStart(index);
  }
  // Only a hold needs its release passed on; the tap and miss poses return to idle by themselves.
  for (int index = 0; index < 4; ++index)
    if (input->key_up(ARROWS[index]) && !isTapMode && !isMissMode) c->SingLongEnd(index);
}
