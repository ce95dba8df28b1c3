#pragma once
// CanvasHelper: sits on the root of a canvas. It fits the canvas's direct child "SafeArea" to the
// screen's safe area (the part no notch or system bar covers) and, on the first registered
// canvas only, watches the screen: on phones its orientation and safe area, elsewhere its size.
// Changes raise the shared events below, after the shared state has been updated; a safe-area
// change (and, on the desktop, a size change) refits every registered canvas in creation order.
//
// The watching passes to the next canvas when the first is destroyed. A minimised window is not
// a size change: the last fit stays. Main thread only.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/listeners.h"

class CanvasHelper : public engine::Component {
 public:
  /* SHARED */
  static inline engine::Listeners<> onOrientationChange;
  static inline engine::Listeners<> onResolutionChange;
  static bool isLandscape() { return isLandscape_; }
  // The size delta of the first registered "SafeArea" panel, else GetCanvasSize().
  static engine::Vec2 GetSafeAreaSize();
  // The first registered canvas's size in canvas units; (0, 0) when none is registered.
  static engine::Vec2 GetCanvasSize();
  static const std::vector<engine::Handle<CanvasHelper>>& Instances() { return instances_; }
  // Forgets the recorded screen state and the instances (tests).
  static void ResetForTests();

  // Anchors the "SafeArea" child over the safe area, as fractions of the canvas's rectangle.
  void ApplySafeArea();
  engine::RectTransform* SafeAreaRect() const;

 protected:
  void on_create() override;
  void on_start() override { ApplySafeArea(); }
  void on_update() override;
  void on_destroy() override;

 private:
  static void OrientationChanged();
  static void ResolutionChanged();
  static void SafeAreaChanged();
  static void RefitAll();
  static bool IsMobilePlatform();

  engine::Handle<engine::Node> safeArea_;

  static inline std::vector<engine::Handle<CanvasHelper>> instances_;
  static inline bool screenInfoRecorded_ = false;
  static inline bool isLandscape_ = false;
  static inline engine::ScreenOrientation lastOrientation_ = engine::ScreenOrientation::PORTRAIT;
  static inline engine::Vec2 lastResolution_{0, 0};
  static inline engine::Rect lastSafeArea_{};
};
