#pragma once
// Graphic: the base of everything a canvas draws (Text, Image, RawImage). A graphic with
// raycast_target set is what a touch hits: the event system finds the top-most one under the
// touch, then hands the touch to the first PointerTarget on its node or above it.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::white();  ///< tint; color.a is the alpha (canvas groups multiply on top)
  bool raycast_target = true;    ///< false: touches pass through this graphic

  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }
};

}  // namespace engine
