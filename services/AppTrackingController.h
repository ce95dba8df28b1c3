#pragma once
// AppTrackingController: where a platform's tracking-consent request would start. The desktop and
// headless builds have no such request and the game tracks nothing, so starting it does nothing.
#include "engine/scene/component.h"

class AppTrackingController : public engine::Component {
 public:
  void StartTracking() {}
};
