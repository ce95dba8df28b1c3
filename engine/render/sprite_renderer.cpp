#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace engine {

Vec2 SpriteRenderer::local_size() const {
  auto px = sprite_pixel_size(sprite);
  if (!px) return {0, 0};
  const float ppu = sprite.pixels_per_unit > 0 ? sprite.pixels_per_unit : 100.0f;
  return {px->x / ppu, px->y / ppu};
}

Rect SpriteRenderer::world_bounds() const {
  const Transform& t = transform();
  const Vec3 pos = t.position();
  const Vec2 size = local_size();
  if (size.x == 0 && size.y == 0) return {pos.x, pos.y, 0, 0};
  // The corners in the node's local space (pivot at the origin), through the whole parent chain,
  // so negative scales and rotations anywhere above land where the picture is drawn.
  const float x0 = -sprite.pivot.x * size.x, x1 = (1 - sprite.pivot.x) * size.x;
  const float y0 = -sprite.pivot.y * size.y, y1 = (1 - sprite.pivot.y) * size.y;
  const Vec3 corners[4] = {t.local_to_world({x0, y0, 0}), t.local_to_world({x1, y0, 0}), t.local_to_world({x0, y1, 0}),
                           t.local_to_world({x1, y1, 0})};
  float min_x = corners[0].x, max_x = corners[0].x, min_y = corners[0].y, max_y = corners[0].y;
  for (const Vec3& c : corners) {
    min_x = std::min(min_x, c.x);
    max_x = std::max(max_x, c.x);
    min_y = std::min(min_y, c.y);
    max_y = std::max(max_y, c.y);
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

}  // namespace engine
