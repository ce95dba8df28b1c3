/*
 * Converts between world units and screen pixels about the camera node's position. Each conversion
 * takes its scale from pixels_per_unit(), so points, sizes and the visible rectangle agree, and
 * the Screen size is read anew on each call.
 */
#include "engine/render/camera.h"

#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace engine {

Camera* Camera::main() {
  SceneTree* tree = SceneTree::current();
  if (!tree) return nullptr;
  for (Camera* c : tree->find_components<Camera>(false))
    if (c->enabled()) return c;
  return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

float Camera::pixels_per_unit() const {
  // A size of zero or less would put every point at infinity; treat it as the default view.
  const float size = orthographic_size > 0 ? orthographic_size : 5.0f;
  // A screen 1080 pixels high with size 5 gives 1080 / 10 = 108 pixels per unit.
  return static_cast<float>(Screen::height()) / (2 * size);
}

Vec2 Camera::view_size() const {
  const float ppu = pixels_per_unit();
  return {Screen::width() / ppu, Screen::height() / ppu};
}

// At 108 pixels per unit on a screen 1080 high, a point one unit above the camera lands at y = 540
// - 108 = 432.
Vec2 Camera::world_to_screen(Vec3 world) const {
  const Vec3 c = transform().position();
  const float ppu = pixels_per_unit();
  return {Screen::width() * 0.5f + (world.x - c.x) * ppu, Screen::height() * 0.5f - (world.y - c.y) * ppu};
}

Vec3 Camera::screen_to_world(Vec2 screen) const {
  const Vec3 c = transform().position();
  const float ppu = pixels_per_unit();
  return {c.x + (screen.x - Screen::width() * 0.5f) / ppu, c.y - (screen.y - Screen::height() * 0.5f) / ppu, 0};
}

Rect Camera::world_view() const {
  const Vec3 c = transform().position();
  const Vec2 v = view_size();
  return {c.x - v.x / 2, c.y - v.y / 2, v.x, v.y};
}

}  // namespace engine
