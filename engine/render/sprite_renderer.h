#pragma once
// SpriteRenderer: draws a Sprite in the world at its node, through Camera::main().
//
// FOR THE RENDERER: you need not read this component; build_draw_list() turns each visible one
// into a DrawQuad (already sorted, placed, flipped, tinted). The fields below are what it reads.
//
// The picture's world size is its pixel size / pixels_per_unit, times the node's world scale; a
// negative scale on x or y mirrors the picture about the sprite's pivot. Drawing order among
// sprites: sorting_layer, then sorting_order (lower first), then farther z first, then creation.
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color = Color::white();  ///< tint; color.a is the alpha
  bool visible = true;           ///< false: not drawn (the node keeps running)
  int sorting_layer = 0;
  int sorting_order = 0;

  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }

  /* SIZE */
  // The picture's size in world units before the node's scale; (0, 0) when the image size is unknown.
  Vec2 local_size() const;
  // The axis-aligned world rectangle the picture covers (scale, rotation and flips applied);
  // zero-sized at the node's position when the size is unknown.
  Rect world_bounds() const;
};

}  // namespace engine
