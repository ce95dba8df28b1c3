#pragma once
// TimeMusicTrigger: fires a list of triggers once, on the first frame whose song time lies past
// timeTrigger (strictly). The song time is the live round's (IGameController::Live()); without
// a live round, as in a menu scene, it never fires. Pausing the music holds the song time, and
// once fired it never fires again, whatever the song does later.
#include <vector>

#include "chart/DoTrigger.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class TimeMusicTrigger : public engine::Component {
 public:
  TimeMusicTrigger() = default;
  TimeMusicTrigger(float timeTrigger, std::vector<engine::Handle<DoTrigger>> listTrigger)
      : timeTrigger(timeTrigger), listTrigger(std::move(listTrigger)) {}

  float timeTrigger = 0;                               ///< song time in seconds; set in the scene
  std::vector<engine::Handle<DoTrigger>> listTrigger;  ///< weak; fired in order (gone ones skipped)
  bool isTriggered = false;

 protected:
  void on_update() override;
};
