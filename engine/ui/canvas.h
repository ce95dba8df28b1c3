#pragma once
// Canvas: the root of a user-interface tree drawn over the world, in screen space.
//
// FOR THE RENDERER: nothing to read here; build_draw_list() walks the canvases.
//
// A root canvas (no Canvas above it) covers the whole Screen. Its RectTransform is driven the way
// game code expects to read it: anchors (0, 0), pivot (0.5, 0.5), size_delta = the canvas size in
// canvas units, anchored_position = the screen centre in pixels, local scale = the scale factor.
// The fields are refreshed when the canvas is made, every frame before input, and whenever the
// layout is computed. Canvas units are screen pixels divided by the scale factor (1 without a
// CanvasScaler). Children are laid out from their RectTransforms, and drawn in hierarchy order.
// A Canvas below another Canvas is laid out like any other node (its sort_order is not used).
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sort_order = 0;  ///< root canvases draw by ascending sort_order, then creation order

  // Canvas pixels per canvas unit: the CanvasScaler's factor, 1 without one.
  float scale_factor() const;
  // The canvas size in canvas units (screen size / scale_factor).
  Vec2 size() const;
  bool is_root() const;
  // Writes the driven RectTransform fields of a root canvas from the current Screen.
  void refresh();

 protected:
  void on_create() override;
};

// CanvasScaler: scales a root canvas with the screen from a reference resolution, blending
// between matching the width (match 0) and the height (match 1) on a log scale:
//   scale = exp(lerp(log(w / ref_w), log(h / ref_h), match))
class CanvasScaler : public Component {
 public:
  Vec2 reference_resolution{640, 1138};
  float match = 0;  ///< 0 width .. 1 height; clamped

  // The factor for a screen of `screen` pixels (1 when a size is not positive).
  float scale_for(Vec2 screen) const;

 protected:
  void on_create() override;
};

}  // namespace engine
