#pragma once
// MovingLoopUI: MovingLoop for an interface element: sways its anchored x instead (a warning and no motion without a
// layout rectangle).
#include "effects/MovingLoop.h"

class MovingLoopUI : public MovingLoop {
 protected:
  void on_enable() override;
  void Apply(float x) override;
};
