#pragma once
// ShakeRandom: a rotation shake now and then, after a pause drawn once at start.
#include "engine/core/math.h"
#include "engine/scene/component.h"

class ShakeRandom : public engine::Component {
 public:
  float minTime = 3;
  float maxTime = 6;
  float timeShake = 1;
  float delay = 4;  ///< drawn between minTime and maxTime at start
  engine::Vec3 strengthRotate{0, 0, 70};

 protected:
  void on_start() override;
  void on_destroy() override;
};
