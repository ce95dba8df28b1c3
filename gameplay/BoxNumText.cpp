/*
 * Turns the target's world position into canvas units in each late update and writes it to the
 * text's rectangle; if the target, camera, rectangle or canvas is missing, the last position
 * stays.
 */
#include "gameplay/BoxNumText.h"

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

void BoxNumText::setTarget(engine::Node* target) { target_ = engine::Handle<engine::Node>(target); }

void BoxNumText::setText(const std::string& value) {
  if (engine::Text* label = text.get()) label->text = value;
}

void BoxNumText::on_late_update() {
  engine::Node* target = target_.get();
  engine::Camera* cam = camera.get();
  engine::RectTransform* rt = node()->rect_transform();
  engine::Canvas* canvas = engine::root_canvas_of(node());
  if (!target || !cam || !rt || !canvas) return;
  const engine::Vec2 screen = cam->world_to_screen(target->transform().position());
  // At scale 2 and window height 1080, screen point (400, 300) becomes (200, 390).
  const float scale = canvas->scale_factor() > 0 ? canvas->scale_factor() : 1.0f;
  // The score area covers the canvas; its origin is the screen's bottom-left corner.
  rt->anchored_position = {screen.x / scale, (static_cast<float>(engine::Screen::height()) - screen.y) / scale};
}
