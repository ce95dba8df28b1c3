/*
 * Builds the nodes of an overlay in code: a canvas, a stretched background that stops taps, and a
 * centred label. The background and the label are created as children of the node passed in, which
 * must not be null.
 */
#include "ui/OverlayCanvas.h"

#include "engine/ui/canvas.h"
#include "ui/UiBuild.h"

namespace overlay_canvas {

engine::Node* MakeCanvas(const std::string& name, engine::Node* parent, int sortOrder) {
  return ui_build::Canvas(name, parent, sortOrder);
}

engine::Image* MakeBackground(engine::Node* parent, float alpha) {
  engine::Node* node = parent->create_child("bg");
  node->make_rect_transform().stretch();
  auto* image = node->add_component<engine::Image>();
  image->color = engine::Color::rgba8(12, 14, 28);
  // This has to follow the colour assignment, which replaces the whole colour including its alpha.
  image->color.a = alpha;
  // The overlay stands between the player and the screen it covers: taps stop here.
  image->raycast_target = true;
  return image;
}

engine::Text* MakePercentText(engine::Node* parent) {
  engine::Node* node = parent->create_child("LoadingText");
  engine::RectTransform& rt = node->make_rect_transform();
  rt.anchor_min = rt.anchor_max = {0.5f, 0.5f};
  rt.size_delta = {400, 80};
  auto* text = node->add_component<engine::Text>();
  text->font_size = 40;
  text->bold = true;
  text->align = engine::TextAlign::MIDDLE_CENTER;
  text->color = engine::Color::white();
  text->raycast_target = false;
  // Matches the text of a fresh LoadingPercent, so the label is right before the first update.
  text->text = "0%";
  return text;
}

}  // namespace overlay_canvas
