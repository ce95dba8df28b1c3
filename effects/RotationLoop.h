#pragma once
// RotationLoop: spins about its forward axis, one turn per timePerLoop seconds (a warning and no motion for a time of 0
// or less).
#include "engine/scene/component.h"

class RotationLoop : public engine::Component {
 public:
  float timePerLoop = 10;

 protected:
  void on_start() override;
};
