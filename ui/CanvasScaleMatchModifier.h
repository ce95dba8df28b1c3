#pragma once
// CanvasScaleMatchModifier: beside a canvas's CanvasScaler, picks whether the canvas scales by
// the screen's width or its height. Screens less tall than 16:9 in portrait (a 4:3 tablet, a
// wide desktop window) scale by height (match 1), so the 640 x 1137.78 layouts fit; screens of
// 16:9 or taller scale by width (match 0).
//
// It decides when it is made and again on every change of the screen's size, width or height; a
// minimised window (a size of a pixel or less) keeps the last decision. Main thread only.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"

class CanvasScaleMatchModifier : public engine::Component {
 public:
  static constexpr engine::Vec2 REFERENCE_SIZE{640.0f, 1137.7778f};

  // The match for a screen of `size` pixels: 1 when it is less tall than the reference, else 0.
  static float MatchFor(engine::Vec2 size);
  static engine::Vec2 GetScreenSize();
  // Decides again when the screen size changed since the last decision.
  void UpdateMatch();

 protected:
  void on_create() override;
  void on_update() override { UpdateMatch(); }

 private:
  engine::Handle<engine::CanvasScaler> scaler_;
  engine::Vec2 lastScreenSize_{0, 0};
};
