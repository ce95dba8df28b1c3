#pragma once
// Building blocks of the screens built in code: a screen canvas on the 640 x 1137.78 reference
// layout, labels, panels and buttons in the game's colours. Every screen and popup template of
// the game uses these, so the screens share one look.
#include <string>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ui_build {

/* LOOK */
inline constexpr engine::Vec2 REFERENCE_SIZE{640.0f, 1137.7778f};
inline constexpr engine::Color BACKGROUND_COLOR = engine::Color::rgba8(24, 28, 48);
inline constexpr engine::Color PANEL_COLOR = engine::Color::rgba8(34, 38, 66);
inline constexpr engine::Color BUTTON_COLOR = engine::Color::rgba8(8, 160, 221);
inline constexpr engine::Color SECOND_BUTTON_COLOR = engine::Color::rgba8(90, 96, 130);
inline constexpr engine::Color TEXT_COLOR = engine::Color::white();
inline constexpr engine::Vec2 CENTRE{0.5f, 0.5f};  ///< the anchor of most screens' controls

/* LAYOUT TABLES (each screen names its boxes and text styles at the top of its builder) */
// Where a control sits: its centre from the anchor and its size, in reference units.
struct Box {
  engine::Vec2 position;
  engine::Vec2 size;
};
// How a label looks.
struct TextStyle {
  int size = 30;
  engine::Color color = TEXT_COLOR;
  bool bold = false;
  engine::TextAlign align = engine::TextAlign::MIDDLE_CENTER;
  bool wrap = true;  ///< false: one line, running past the box rather than breaking
};

/* NODES */
// A root canvas named `name` (under `parent` when given) scaled from the reference size. Its
// CanvasScaleMatchModifier matches the width on screens of 9:16 or taller and the height on
// wider ones, so the reference layout always fits; its CanvasHelper follows the screen.
engine::Node* Canvas(const std::string& name, engine::Node* parent = nullptr, int sortOrder = 0);
// A screen's root canvas: Canvas() with two stretched children, "Backdrop" (over the whole
// screen, drawn first) and "SafeArea" (kept over the screen's safe area by the canvas's
// CanvasHelper). A screen's controls go under SafeArea(); what lies outside it shows the backdrop.
engine::Node* ScreenCanvas(const std::string& name);
// The "SafeArea" child of a canvas made by ScreenCanvas(); the canvas itself when it has none.
engine::Node* SafeArea(engine::Node* canvas);
// A camera root "Main Camera" clearing to the background colour (a screen's first node).
engine::Node* Camera();
// A child with a layout rectangle pinned to `anchor` of its parent at `position`, `size` big.
engine::Node* Child(engine::Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                    engine::Vec2 size);
// Child() at `box`, pinned to `anchor` (the parent's centre unless told).
engine::Node* Placed(engine::Node* parent, const std::string& name, const Box& box, engine::Vec2 anchor = CENTRE);
// A child stretched over its parent.
engine::Node* Stretched(engine::Node* parent, const std::string& name);
// A label on `node` (no taps).
engine::Text* Label(engine::Node* node, const std::string& text, int size,
                    engine::TextAlign align = engine::TextAlign::MIDDLE_CENTER);
// A label on `node` in `style` (no taps).
engine::Text* StyledLabel(engine::Node* node, const std::string& text, const TextStyle& style);
// StyledLabel() on a new child `name` at `box`, pinned to `anchor`.
engine::Text* LabelAt(engine::Node* parent, const std::string& name, const Box& box, const std::string& text,
                      const TextStyle& style, engine::Vec2 anchor = CENTRE);
// A plain coloured image on `node`.
engine::Image* Fill(engine::Node* node, engine::Color color);
// The picture at `path` (an assets path) on `node`, tinted; it lets taps through to what is under it.
engine::Image* Picture(engine::Node* node, const std::string& path, engine::Color tint = engine::Color::white());
// Picture() on a new child `name` at `box`, pinned to `anchor`.
engine::Image* PictureAt(engine::Node* parent, const std::string& name, const Box& box, const std::string& path,
                         engine::Vec2 anchor = CENTRE);
// A button child `name` with a coloured face and a centred bold label child "Label".
engine::Button* Button(engine::Node* parent, const std::string& name, const std::string& label, engine::Vec2 anchor,
                       engine::Vec2 position, engine::Vec2 size, engine::Color color = BUTTON_COLOR, int fontSize = 34);

}  // namespace ui_build
