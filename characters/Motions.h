#pragma once
// Small motions that make screens and stages move by themselves:
//   ImageScaleTick  one pulse of its scale on every beat it is told (ITick)
//   MovingLoop      sways a scene object's world x between -range and range
//   MovingLopUI     the same for an interface element's anchored x
//   ShakeRandom     a rotation shake now and then, after a pause drawn once at start
//   ScaleInOut      breathes: up to `scale` times its size and back, then a pause, for ever
//   RotationLoop    spins about its forward axis, one turn per timePerLoop seconds
//   PlayOnEnable    plays its particles and a sound effect each time it is shown
// Values that would divide by zero (a speed of 0) give a warning and no motion.
#include <string>

#include "audio/ITick.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

class ImageScaleTick : public engine::Component, public ITick {
 public:
  engine::Vec2 scale{0, 0};  ///< the pulse's size
  float time = 0.5f;         ///< seconds out, and seconds back
  engine::Vec2 restScale{1, 1};

  void Tick(int bpm) override;

 protected:
  void on_start() override;

 private:
  bool started_ = false;
  engine::Tween pulse_;
};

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

class MovingLopUI : public MovingLoop {
 protected:
  void on_enable() override;
  void Apply(float x) override;
};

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

class ScaleInOut : public engine::Component {
 public:
  float delayTime = 2;
  float scale = 1.1f;
  float time = 2;

 protected:
  void on_start() override;
};

class RotationLoop : public engine::Component {
 public:
  float timePerLoop = 10;

 protected:
  void on_start() override;
};

class PlayOnEnable : public engine::Component {
 public:
  std::string soundFx;

 protected:
  void on_enable() override;
};
