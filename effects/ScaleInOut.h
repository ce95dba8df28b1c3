#pragma once
// ScaleInOut: breathes: up to `scale` times its size and back, then a pause, for ever.
#include "engine/scene/component.h"

class ScaleInOut : public engine::Component {
 public:
  float delayTime = 2;
  float scale = 1.1f;
  float time = 2;

 protected:
  void on_start() override;
};
