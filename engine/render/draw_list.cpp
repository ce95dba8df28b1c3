/*
 * Turns a scene tree into a flat list of quads and text runs in painting order, later commands
 * over earlier ones. World sprites and bursts come first, sorted and projected through the main
 * camera; canvases follow, placed by the user-interface walk, which supplies each node's
 * rectangle, alpha and clip. Quads funnel through add_quad(), which drops those with nothing to
 * show. The commands point into the components' own sprites and textures, so the list must be used
 * before those components change or go away.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

// A quad's screen footprint, generous for rotated quads (its circumscribed square), for culling.
bool on_screen(const DrawQuad& q, Vec2 screen) {
  // A quad turns about its centre point, which may lie anywhere in it, so the radius is the full
  // diagonal: no corner is farther than that from a point inside the quad. A 30 by 40 quad is
  // tested as a square reaching 50 pixels each way.
  ScreenRect r = q.dst;
  if (q.angle != 0) {
    const float radius = std::sqrt(r.w * r.w + r.h * r.h);
    const float cx = r.x + q.center.x, cy = r.y + q.center.y;
    r = {cx - radius, cy - radius, 2 * radius, 2 * radius};
  }
  return r.x + r.w >= 0 && r.y + r.h >= 0 && r.x <= screen.x && r.y <= screen.y;
}

// Keeps addresses of the sprite's own fields, so the sprite must outlive the image made from it.
DrawImage file_image(const Sprite& s) {
  DrawImage img;
  img.kind = DrawImage::Kind::FILE;
  img.path = &s.path;
  img.texture = &s.texture;
  return img;
}

struct WorldItem {
  int layer, order;
  float z;
  size_t index;
  const SpriteRenderer* sprite;
  const ParticleBurst* burst;
};

void add_quad(DrawList& out, DrawQuad q, const std::optional<ScreenRect>& clip) {
  if (q.color.a <= 0 || q.dst.w <= 0 || q.dst.h <= 0) return;
  // Only an unrotated quad can be dropped here, since dst is not the area a turned one covers. A
  // turned quad is kept and carries its clip to the renderer.
  if (clip && intersect(*clip, q.dst).empty() && q.angle == 0) return;
  DrawCommand c;
  c.kind = DrawKind::QUAD;
  c.quad = q;
  c.clip = clip;
  out.commands.push_back(std::move(c));
}

std::optional<DrawQuad> sprite_quad(const SpriteRenderer& r, const Camera& cam) {
  auto px = sprite_pixel_size(r.sprite);
  if (!px) return std::nullopt;  // the picture could not be read: nothing to show
  const Transform& t = r.transform();
  const Vec3 scale = t.lossy_scale();
  const float ppu = cam.pixels_per_unit();
  const float sprite_ppu = r.sprite.pixels_per_unit > 0 ? r.sprite.pixels_per_unit : 100.0f;
  // Picture pixels become world units, then screen pixels: 200 pixels at 100 per unit and scale
  // 1.5 are 3 units, or 324 pixels at 108 per unit. The sign of the scale is dropped here and kept
  // as a flip below.
  const float w = std::abs(scale.x) * px->x / sprite_ppu * ppu;
  const float h = std::abs(scale.y) * px->y / sprite_ppu * ppu;
  const Vec2 at = cam.world_to_screen(t.position());
  DrawQuad q;
  q.image = file_image(r.sprite);
  q.src = r.sprite.rect ? *r.sprite.rect : ScreenRect{0, 0, px->x, px->y};
  q.flip_x = scale.x < 0;
  q.flip_y = scale.y < 0;
  // Mirroring happens about the pivot, so a flipped picture keeps its pivot on the node.
  const float pivot_x = q.flip_x ? 1 - r.sprite.pivot.x : r.sprite.pivot.x;
  // The sprite's pivot is measured up from the bottom and the quad's centre down from the top, so
  // the unflipped case is the one that inverts: pivot y 0.25 gives 0.75 of the height, and 0.25
  // when flipped.
  const float pivot_y_down = q.flip_y ? r.sprite.pivot.y : 1 - r.sprite.pivot.y;
  q.center = {pivot_x * w, pivot_y_down * h};
  q.dst = {at.x - q.center.x, at.y - q.center.y, w, h};
  // The angle changes sign because turning the y axis over reverses the sense of rotation.
  q.angle = -t.rotation();
  q.color = r.color;
  // View size times pixels per unit is the screen size in pixels, the space dst is in.
  if (!on_screen(q, cam.view_size() * ppu)) return std::nullopt;
  return q;
}

// Sprites and bursts that are not part of a user-interface tree, in painting order.
std::vector<WorldItem> world_items(const SceneTree& tree) {
  std::vector<WorldItem> items;
  size_t index = 0;
  for (const SpriteRenderer* s : tree.find_components<SpriteRenderer>(false)) {
    if (!s->enabled() || !s->visible || s->sprite.empty() || s->color.a <= 0) continue;
    items.push_back({s->sorting_layer, s->sorting_order, s->transform().position().z, index++, s, nullptr});
  }
  for (const ParticleBurst* b : tree.find_components<ParticleBurst>(false)) {
    // A burst under a canvas is left to the canvas walk, which places it by its interface
    // rectangle; taking it here too would paint it twice.
    if (!b->enabled() || !b->is_playing() || root_canvas_of(b->node())) continue;
    items.push_back({b->sorting_layer, b->sorting_order, b->transform().position().z, index++, nullptr, b});
  }
  std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther from the camera first
    // The running index settles full ties, so the order does not vary between frames although
    // std::sort is not stable. Sprites are numbered before bursts, so a burst paints over a sprite
    // of equal layer, order and z.
    return a.index < b.index;
  });
  return items;
}

// Origin is in screen pixels and offsets are scaled by units_to_px: with y_up_to_down set, an
// offset of 2 up at 108 pixels per unit lands 216 pixels above the origin. The quads get no image,
// only the particle's colour.
void add_particles(DrawList& out, const ParticleBurst& b, Vec2 origin, Vec2 units_to_px, bool y_up_to_down,
                   const std::optional<ScreenRect>& clip, float alpha) {
  const float w = std::abs(b.size * units_to_px.x), h = std::abs(b.size * units_to_px.y);
  for (const ParticleBurst::Particle& p : b.particles()) {
    const float x = origin.x + p.offset.x * units_to_px.x;
    const float y = y_up_to_down ? origin.y - p.offset.y * units_to_px.y : origin.y + p.offset.y * units_to_px.y;
    DrawQuad q;
    q.dst = {x - w / 2, y - h / 2, w, h};
    q.color = p.color;
    q.color.a *= alpha;
    add_quad(out, q, clip);
  }
}

void add_text(DrawList& out, const Text& text, const UiVisit& v) {
  // Text is laid out at its final pixel size, so font size 24 under scale 1.5 is set at 36; the
  // floor of 1 keeps a tiny scale from asking for size 0.
  const int px = std::max(1, static_cast<int>(std::lround(text.font_size * std::abs(v.place.scale.y))));
  const TextLayout& layout = text.layout_in(v.place.rect, px);
  for (const PlacedRun& run : layout.runs) {
    DrawCommand c;
    c.kind = DrawKind::TEXT;
    c.text.utf8 = run.text;
    c.text.pixel_size = px;
    c.text.bold = run.bold;
    c.text.color = run.color;
    c.text.color.a *= v.alpha;
    c.text.position = run.position;
    c.clip = v.clip;
    if (c.text.color.a > 0) out.commands.push_back(std::move(c));
  }
}

void add_caret(DrawList& out, const TextInput& input, const Text& text, const UiVisit& v) {
  // The size and layout request must match add_text(), or the caret would drift from the drawn
  // glyphs.
  const int px = std::max(1, static_cast<int>(std::lround(text.font_size * std::abs(v.place.scale.y))));
  const TextLayout& layout = text.layout_in(v.place.rect, px);
  TextMeasurer& measurer = text_measurer();
  const ScreenRect box = v.place.rect;
  const float lh = measurer.line_height(px);
  float x = box.x, y = box.y;
  // The alignment value packs row and column in threes: 5 is row 1, column 2, so in an empty field
  // the caret stands at the right edge, centred vertically.
  const int row = static_cast<int>(text.align) / 3, column = static_cast<int>(text.align) % 3;
  if (!layout.runs.empty()) {
    x = layout.runs.front().position.x;
    y = layout.runs.front().position.y;
  } else {
    if (column == 1) x = box.x + box.w / 2;
    if (column == 2) x = box.x + box.w;
    if (row == 1) y = box.y + (box.h - lh) / 2;
    if (row == 2) y = box.y + box.h - lh;
  }
  x += measurer.line_width(std::string_view(input.text()).substr(0, input.caret()), px, text.bold);
  DrawQuad q;
  // The caret's width follows the text size, 3 pixels at size 36, and never falls below 1.
  q.dst = {x, y, std::max(1.0f, px / 12.0f), lh};
  q.color = text.color;
  q.color.a *= v.alpha;
  add_quad(out, q, v.clip);
}

void add_image(DrawList& out, const Image& image, const UiVisit& v) {
  DrawQuad q;
  q.dst = v.place.rect;
  q.color = image.color;
  q.color.a *= v.alpha;
  if (!image.sprite.empty()) {
    auto px = sprite_pixel_size(image.sprite);
    if (!px) return;
    q.image = file_image(image.sprite);
    q.src = image.sprite.rect ? *image.sprite.rect : ScreenRect{0, 0, px->x, px->y};
  }
  if (image.fill_method != FillMethod::NONE) {
    const float a = clamp01(image.fill_amount);
    if (a <= 0) return;
    // src and dst are both y down, so a part cut off the bottom of one is cut off the other.
    if (image.fill_method == FillMethod::HORIZONTAL) {
      // Shrinking alone keeps the left part; origin 1 first moves the start so that the right part
      // stays. Source and target are cut by the same fraction, so the picture is revealed, not
      // squeezed.
      if (image.fill_origin == 1) {
        q.dst.x += q.dst.w * (1 - a);
        q.src.x += q.src.w * (1 - a);
      }
      q.dst.w *= a;
      q.src.w *= a;
    } else {
      // Here origin 1 keeps the top and other values keep the bottom: a 100-pixel-high image
      // filled to 0.25 starts 75 pixels lower and is 25 high.
      if (image.fill_origin != 1) {
        q.dst.y += q.dst.h * (1 - a);
        q.src.y += q.src.h * (1 - a);
      }
      q.dst.h *= a;
      q.src.h *= a;
    }
  }
  q.angle = v.place.angle;
  // Taken after the fill has moved dst, so a partly filled image still turns about the node's
  // pivot.
  q.center = {v.place.pivot.x - q.dst.x, v.place.pivot.y - q.dst.y};
  add_quad(out, q, v.clip);
}

void add_raw_image(DrawList& out, const RawImage& image, const UiVisit& v) {
  DrawQuad q;
  q.dst = v.place.rect;
  q.color = image.color;
  q.color.a *= v.alpha;
  if (!image.texture.empty()) {
    auto px = texture_pixel_size(image.texture);
    if (!px) return;
    // Pixels held in memory win over the file path; they stay owned by the texture.
    if (image.texture.pixels && !image.texture.pixels->empty()) {
      q.image.kind = DrawImage::Kind::PIXELS;
      q.image.pixels = image.texture.pixels.get();
    } else {
      q.image.kind = DrawImage::Kind::FILE;
      q.image.path = &image.texture.path;
    }
    q.image.texture = &image.texture.texture;
    const ScreenRect uv = image.uv_rect;
    // The uv rectangle is in fractions of the texture: x 0.5 and width 0.5 on a texture 200 wide
    // select pixels 100 to 200.
    q.src = {uv.x * px->x, uv.y * px->y, uv.w * px->x, uv.h * px->y};
  }
  q.angle = v.place.angle;
  q.center = {v.place.pivot.x - q.dst.x, v.place.pivot.y - q.dst.y};
  add_quad(out, q, v.clip);
}

// Searches the tree it is given, not the current one, so a list can be built for another tree.
Camera* main_camera(const SceneTree& tree) {
  for (Camera* c : tree.find_components<Camera>(false))
    if (c->enabled()) return c;
  return nullptr;
}

}  // namespace

void build_draw_list(DrawList& out) {
  out.clear();
  if (SceneTree* tree = SceneTree::current()) build_draw_list(*tree, out);
}

void build_draw_list(const SceneTree& tree, DrawList& out) {
  out.clear();
  out.screen_size = Screen::size();
  const Camera* cam = main_camera(tree);
  // Without a camera the background is black and the world is skipped, but canvases are still
  // drawn.
  out.clear_color = cam ? cam->background : Color::black();

  // World: sprites and bursts that are not part of a user-interface tree.
  if (cam) {
    for (const WorldItem& it : world_items(tree)) {
      if (it.sprite) {
        if (std::optional<DrawQuad> q = sprite_quad(*it.sprite, *cam)) add_quad(out, *q, std::nullopt);
      } else {
        const float ppu = cam->pixels_per_unit();
        add_particles(out, *it.burst, cam->world_to_screen(it.burst->transform().position()), {ppu, ppu}, true,
                      std::nullopt, 1);
      }
    }
  }

  // The caret belongs to whichever text input has the focus.
  const TextInput* focused_input = nullptr;
  const Text* caret_text = nullptr;
  if (EventSystem* es = EventSystem::current())
    if (auto* in = dynamic_cast<TextInput*>(es->focused()); in && in->caret_visible()) {
      // Both are set together, so a text that matches caret_text below implies a focused input to
      // read the caret from.
      focused_input = in;
      caret_text = in->text_component.get();
    }

  // Canvases on top, each in hierarchy order.
  for (Canvas* canvas : drawing_canvases(tree)) {
    walk_canvas(canvas, [&](const UiVisit& v) {
      if (v.alpha <= 0) return;
      for (const Component* c : v.node->get_components<Component>()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c)) {
          add_image(out, *image, v);
        } else if (auto* raw = dynamic_cast<const RawImage*>(c)) {
          add_raw_image(out, *raw, v);
        } else if (auto* text = dynamic_cast<const Text*>(c)) {
          add_text(out, *text, v);
          // Added right after its own text, so the caret paints over those glyphs and under
          // whatever the walk visits later.
          if (text == caret_text) add_caret(out, *focused_input, *text, v);
        } else if (auto* burst = dynamic_cast<const ParticleBurst*>(c)) {
          add_particles(out, *burst, v.place.pivot, v.place.scale, true, v.clip, v.alpha);
        }
      }
    });
  }
}

// Shares world_items() and sprite_quad() with build_draw_list() and repeats add_quad()'s alpha and
// size tests, so it lists the sprites actually drawn, in the same order. Without a camera the
// result is empty.
std::vector<WorldSpriteQuad> world_sprite_quads(const SceneTree& tree) {
  std::vector<WorldSpriteQuad> out;
  const Camera* cam = main_camera(tree);
  if (!cam) return out;
  for (const WorldItem& it : world_items(tree))
    if (it.sprite)
      if (std::optional<DrawQuad> q = sprite_quad(*it.sprite, *cam);
          q && q->color.a > 0 && q->dst.w > 0 && q->dst.h > 0)
        out.push_back({it.sprite, *q});
  return out;
}

}  // namespace engine
