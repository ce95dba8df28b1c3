#pragma once
// ImageScaleTick: one pulse of its scale on every beat it is told (ITick).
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
