#pragma once
// BPMTick: a beat clock that needs no music. Placed in a scene with a tempo and a list of scene
// objects, it calls Tick(bpm) on each listed object's ITick component on every beat of that
// tempo, counted in scaled game time from the moment it starts. The first beat comes in the
// first frame; one slow frame that spans several beats gives one beat.
#include <vector>

#include "audio/ITick.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/listeners.h"

class BPMTick : public engine::Component {
 public:
  BPMTick() = default;
  BPMTick(int bpm, std::vector<engine::Handle<engine::Node>> listTick) : bpm(bpm), listTick(std::move(listTick)) {}

  /* FIELDS (set in the scene) */
  int bpm = 0;                                         ///< beats per minute; 0 or less gives no beat (warned)
  std::vector<engine::Handle<engine::Node>> listTick;  ///< weak; driven up to the first empty entry
  int nextBeat = 0;
  float elapsedTime = 0;
  engine::Listeners<int> onBPMTick;  ///< raised on each beat with bpm

 protected:
  void on_start() override;
  void on_update() override;
  void on_destroy() override;

 private:
  std::vector<int> subscriptions_;  ///< listener ids of the listed objects, to remove at the end
  bool warnedBpm_ = false;
};
