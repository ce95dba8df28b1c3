#pragma once
// ILevelFlow: what the code below the round needs of the level flow (LevelController, gameplay/),
// which implements it: whether the player sings the opponent's part. The characters read it to
// mirror their poses and the debug list's "sc" command flips it.
//
// The live level flow registers itself with SetLive() when it becomes the one level flow. A
// destroyed one simply reads as none, so nothing has to be cleared.
#include "engine/core/object.h"
#include "engine/scene/component.h"

class ILevelFlow {
 public:
  virtual ~ILevelFlow() = default;

  // The level flow's isSwapCharacter: the player sings the opponent's part, and the two singers
  // have traded places.
  virtual bool IsSwapCharacter() const = 0;
  virtual void SetSwapCharacter(bool swap) = 0;

  // Registers `flow` (a component that implements this interface) as the live level flow; a
  // later call replaces it.
  static void SetLive(engine::Component* flow) { live_ = engine::Handle<engine::Component>(flow); }
  // The live level flow, or nullptr when none was registered or it has been destroyed.
  static ILevelFlow* Live() { return dynamic_cast<ILevelFlow*>(live_.get()); }

 private:
  static inline engine::Handle<engine::Component> live_;  ///< weak: its scene object owns it
};
