#pragma once
// TestCharacterController: a development driver that plays one character's poses from the
// keyboard. Key 0 holds (arrows start and end held notes), 1 taps, 2 misses; the arrows left,
// down, up and right are directions 0 to 3. It acts only while the development keys are on
// (DebugList::developmentKeys, the round's switch); it takes the first Character of the scene
// when it starts, unless one was set.
#include "characters/Character.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class TestCharacterController : public engine::Component {
 public:
  engine::Handle<Character> character;  ///< weak
  bool isTapMode = false;
  bool isMissMode = false;

 protected:
  void on_start() override;
  void on_update() override;
};
