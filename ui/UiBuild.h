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
// A child stretched over its parent.
engine::Node* Stretched(engine::Node* parent, const std::string& name);
// A label on `node` (no taps).
engine::Text* Label(engine::Node* node, const std::string& text, int size,
                    engine::TextAlign align = engine::TextAlign::MIDDLE_CENTER);
// A plain coloured image on `node`.
engine::Image* Fill(engine::Node* node, engine::Color color);
// A button child `name` with a coloured face and a centred label child "Label".
engine::Button* Button(engine::Node* parent, const std::string& name, const std::string& label, engine::Vec2 anchor,
                       engine::Vec2 position, engine::Vec2 size, engine::Color color = BUTTON_COLOR);

}  // namespace ui_build
