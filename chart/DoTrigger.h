#pragma once
// DoTrigger: the base of every one-shot scene action that something else fires (a music-time
// trigger when the song passes a set time, for instance). Kinds of trigger override Trigger();
// the base does nothing.
#include "engine/scene/component.h"

class DoTrigger : public engine::Component {
 public:
  // Performs the trigger's action; may be called any number of times.
  virtual void Trigger();
};
