#pragma once
// MovingLoop: sways a scene object's world x between -range and range. A speed of 0 gives a warning and no motion.
#include "engine/core/math.h"
#include "engine/scene/component.h"

class MovingLoop : public engine::Component {
 public:
  float range = 3;
  float speed = 2;
  float offset = 0;
  float phase = 0;
  engine::Vec3 position;

 protected:
  void on_enable() override;
  void on_update() override;
  // Where the offset goes: the world x of the object.
  virtual void Apply(float x);
  bool moving_ = false;
};
