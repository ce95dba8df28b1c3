/*
 * Assembles interface nodes in code: canvases at the top, rectangles inside them, and text,
 * pictures and buttons on those. The larger helpers are built from the smaller ones, so a change
 * to Child, Label or Picture reaches everything made through them. Labels and pictures ignore
 * pointer hits, while Fill leaves that setting at the component's default. The helpers return the
 * node or component they made, for the caller to adjust further.
 */
#include "ui/UiBuild.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "ui/CanvasHelper.h"
#include "ui/CanvasScaleMatchModifier.h"

namespace ui_build {

// Shared by ScreenCanvas, which creates the child, and SafeArea, which looks it up; both must use
// the same name.
constexpr const char* SAFE_AREA = "SafeArea";

namespace {

// The part common to both canvas kinds. It leaves CanvasHelper out because ScreenCanvas must
// create its children before adding that component.
engine::Node* BareCanvas(const std::string& name, engine::Node* parent, int sortOrder) {
  engine::Node* root = engine::create_node(name, parent);
  root->make_rect_transform();
  root->add_component<engine::Canvas>()->sort_order = sortOrder;
  auto* scaler = root->add_component<engine::CanvasScaler>();
  scaler->reference_resolution = REFERENCE_SIZE;
  scaler->match = 0;
  // After the scaler, which it finds when it is made.
  root->add_component<CanvasScaleMatchModifier>();
  return root;
}

}  // namespace

// Creates no safe-area child, so SafeArea() on this canvas returns the canvas itself unless such a
// child is added later.
engine::Node* Canvas(const std::string& name, engine::Node* parent, int sortOrder) {
  engine::Node* root = BareCanvas(name, parent, sortOrder);
  root->add_component<CanvasHelper>();
  return root;
}

engine::Node* ScreenCanvas(const std::string& name) {
  engine::Node* root = BareCanvas(name, nullptr, 0);
  // Created before the safe area, so it comes first among the siblings and full-screen art in it
  // lies behind the content.
  Stretched(root, "Backdrop");
  Stretched(root, SAFE_AREA);
  // Last: the helper looks for its "SafeArea" child when it is made.
  root->add_component<CanvasHelper>();
  return root;
}

engine::Node* SafeArea(engine::Node* canvas) {
  engine::Node* area = canvas ? canvas->find(SAFE_AREA) : nullptr;
  // Falls back to the canvas, so callers can use the result as a parent for either canvas kind; a
  // null canvas gives null.
  return area ? area : canvas;
}

engine::Node* Camera() {
  engine::Node* camera = engine::create_node("Main Camera");
  camera->add_component<engine::Camera>()->background = BACKGROUND_COLOR;
  return camera;
}

engine::Node* Child(engine::Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                    engine::Vec2 size) {
  // A null parent makes a root: pooled views are built detached and parented when shown.
  engine::Node* node = engine::create_node(name, parent);
  node->make_rect_transform().place(anchor, position, size);
  return node;
}

engine::Node* Placed(engine::Node* parent, const std::string& name, const Box& box, engine::Vec2 anchor) {
  return Child(parent, name, anchor, box.position, box.size);
}

engine::Node* Stretched(engine::Node* parent, const std::string& name) {
  engine::Node* node = engine::create_node(name, parent);
  node->make_rect_transform().stretch();
  return node;
}

// Hits are turned off so that a label lying over a button does not take its taps.
engine::Text* Label(engine::Node* node, const std::string& text, int size, engine::TextAlign align) {
  auto* label = node->add_component<engine::Text>();
  label->text = text;
  label->font_size = size;
  label->align = align;
  label->color = TEXT_COLOR;
  label->raycast_target = false;
  return label;
}

engine::Text* StyledLabel(engine::Node* node, const std::string& text, const TextStyle& style) {
  engine::Text* label = Label(node, text, style.size, style.align);
  // Replaces the default colour that Label has just set.
  label->color = style.color;
  label->bold = style.bold;
  label->wrap = style.wrap;
  return label;
}

engine::Text* LabelAt(engine::Node* parent, const std::string& name, const Box& box, const std::string& text,
                      const TextStyle& style, engine::Vec2 anchor) {
  return StyledLabel(Placed(parent, name, box, anchor), text, style);
}

engine::Image* PictureAt(engine::Node* parent, const std::string& name, const Box& box, const std::string& path,
                         engine::Vec2 anchor) {
  // No tint is passed, so the picture gets the default one; set the returned image's color for
  // another.
  return Picture(Placed(parent, name, box, anchor), path);
}

engine::Image* Picture(engine::Node* node, const std::string& path, engine::Color tint) {
  auto* image = node->add_component<engine::Image>();
  image->sprite.path = path;
  image->color = tint;
  image->raycast_target = false;
  return image;
}

// Does not touch raycast_target; a caller whose panel should let taps through turns it off on the
// result, as the toast template does.
engine::Image* Fill(engine::Node* node, engine::Color color) {
  auto* image = node->add_component<engine::Image>();
  image->color = color;
  return image;
}

engine::Button* Button(engine::Node* parent, const std::string& name, const std::string& label, engine::Vec2 anchor,
                       engine::Vec2 position, engine::Vec2 size, engine::Color color, int fontSize) {
  engine::Node* node = Child(parent, name, anchor, position, size);
  // This image covers the button's own rectangle and gives it a surface to be hit on, since the
  // label above it ignores hits.
  Fill(node, color);
  auto* button = node->add_component<engine::Button>();
  // The label sits on its own stretched child, so it follows the button's size and the background
  // image keeps the button node to itself.
  engine::Text* text = Label(Stretched(node, "Label"), label, fontSize);
  text->bold = true;
  return button;
}

}  // namespace ui_build
