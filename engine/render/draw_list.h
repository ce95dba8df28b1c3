#pragma once
// DrawList: one frame of the scene as flat drawing commands, in painting order.
//
// FOR THE RENDERER: this is the one thing to read each frame. In the draw hook:
//   DrawList list; build_draw_list(list);      // or reuse one list across frames
//   clear with list.clear_color; then for each command in order:
//     set the clip rectangle (command.clip, none = whole screen);
//     QUAD with an image: copy quad.src of the picture into quad.dst, rotated by quad.angle
//          (degrees clockwise) about quad.center (relative to dst's top-left), mirrored by
//          flip_x / flip_y, modulated by quad.color (rgb and alpha, 0..1);
//     QUAD without an image (image.kind NONE): fill quad.dst with quad.color (blended);
//     TEXT: render text.utf8 with the regular or bold font at text.pixel_size and blit its
//          line box with the top-left corner at text.position, coloured text.color.
// All coordinates are screen pixels, y down, origin top-left. Alphas are final (canvas groups
// and fades already multiplied in); commands with zero alpha are left out.
//
// Order: world sprites and world particle bursts first (sorting layer, order, farther z, creation),
// then each Canvas by sort_order (then creation), its nodes depth first in hierarchy order.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rgba_image.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"

namespace engine {

class SceneTree;
class SpriteRenderer;

/* COMMANDS */
// Which picture a quad shows. The pointers stay valid until the scene changes: use them in the
// same draw hook that built the list.
struct DrawImage {
  enum class Kind { NONE, FILE, PIXELS };
  Kind kind = Kind::NONE;
  const std::string* path = nullptr;  ///< FILE: path under the assets folder
  const RgbaImage* pixels = nullptr;  ///< PIXELS: decoded pixels (cache by this pointer)
  TextureHandle* texture = nullptr;   ///< the component's cache slot; the renderer may fill it
};

struct DrawQuad {
  DrawImage image;
  ScreenRect src;   ///< part of the picture, in its pixels (unused without a picture)
  ScreenRect dst;   ///< where on screen
  float angle = 0;  ///< degrees, clockwise on screen
  Vec2 center;      ///< rotation centre, relative to dst's top-left
  bool flip_x = false;
  bool flip_y = false;
  Color color = Color::white();
};

struct DrawText {
  std::string utf8;     ///< one run: a single line, one colour, one weight
  int pixel_size = 14;  ///< font size in screen pixels
  bool bold = false;
  Color color = Color::white();
  Vec2 position;  ///< top-left of the run's line box (line height = TextMeasurer::line_height)
};

enum class DrawKind { QUAD, TEXT };

struct DrawCommand {
  DrawKind kind = DrawKind::QUAD;
  DrawQuad quad;                   ///< QUAD only
  DrawText text;                   ///< TEXT only
  std::optional<ScreenRect> clip;  ///< scissor rectangle; none: the whole screen
};

struct DrawList {
  Color clear_color = Color::black();  ///< Camera::main()'s background, black without a camera
  Vec2 screen_size;                    ///< the Screen size the list was built for
  std::vector<DrawCommand> commands;

  void clear() { commands.clear(); }
};

/* BUILDING */
// Fills `out` (cleared first) from the running engine's scene tree, for the current Screen size.
void build_draw_list(DrawList& out);
// The same from a given tree.
void build_draw_list(const SceneTree& tree, DrawList& out);

/* QUESTIONS */
// A world sprite that draws, with the quad it draws as.
struct WorldSpriteQuad {
  const SpriteRenderer* sprite;  ///< valid until the scene changes
  DrawQuad quad;
};
// The world sprites of `tree` that draw now, in painting order (what build_draw_list paints first).
std::vector<WorldSpriteQuad> world_sprite_quads(const SceneTree& tree);

}  // namespace engine
