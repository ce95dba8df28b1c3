#pragma once
// Image: a sprite (or a plain colour when it has none) stretched over its node's rectangle.
//
// FOR THE RENDERER: build_draw_list() turns it into one QUAD, with the fill already applied as
// a cropped src / dst pair.
//
// A fill other than NONE shows only `fill_amount` (0..1) of the picture: HORIZONTAL from the
// left (fill_origin 0) or the right (1); VERTICAL from the bottom (0) or the top (1).
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class FillMethod { NONE, HORIZONTAL, VERTICAL };

class Image : public Graphic {
 public:
  Sprite sprite;  ///< empty: fill the rectangle with `color`
  FillMethod fill_method = FillMethod::NONE;
  int fill_origin = 0;    ///< 0 left / bottom, 1 right / top
  float fill_amount = 1;  ///< 0..1; values outside are clamped when drawn

  // The sprite's size in pixels (canvas units at scale 1); nothing when unknown or no sprite.
  std::optional<Vec2> native_size() const { return sprite.empty() ? std::nullopt : sprite_pixel_size(sprite); }
  // Sets the node's size_delta to the native size (when known).
  void set_native_size();
};

// RawImage: a whole texture (a file or downloaded pixels) over its node's rectangle.
class RawImage : public Graphic {
 public:
  TextureRef texture;              ///< empty: fill the rectangle with `color`
  ScreenRect uv_rect{0, 0, 1, 1};  ///< the part shown, in 0..1 of the texture (top-left origin)
};

}  // namespace engine
