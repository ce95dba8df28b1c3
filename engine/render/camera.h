#pragma once
// Camera: an orthographic view of the world, placed at its node's world position.
//
// FOR THE RENDERER: clear the frame with Camera::main()'s `background` (build_draw_list() copies
// it into DrawList::clear_color). Conversions use the whole Screen as the viewport.
//
// World units are y up; screen pixels are y down from the top-left. `orthographic_size` is half
// the visible height in world units; the visible width follows the screen's aspect. The camera
// does not rotate.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographic_size = 5;   ///< half the visible height, world units
  Color background{0, 0, 0, 1};  ///< the colour behind everything

  // The first live, enabled camera on an active node (creation order), or nullptr.
  static Camera* main();

  /* VIEW */
  float aspect() const;           ///< screen width / height
  float pixels_per_unit() const;  ///< screen pixels per world unit (same on both axes)
  Vec2 view_size() const;         ///< visible width and height in world units

  /* CONVERSIONS (screen: pixels, y down, origin top-left) */
  Vec2 world_to_screen(Vec3 world) const;
  // The world point under a screen pixel, at z = 0.
  Vec3 screen_to_world(Vec2 screen) const;
  // The visible world rectangle (y up).
  Rect world_view() const;
};

}  // namespace engine
