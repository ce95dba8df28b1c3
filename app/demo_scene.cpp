/*
 * Builds two scenes in code, one sampling the drawing features and one for loading a picture, both
 * on the same camera and canvas helpers. In the demo scene a DemoController on the canvas finds
 * the button by name and hooks its click; a click then raises a counter, writes a log line and
 * fires the particle burst under the button. The node names are part of this wiring: renaming
 * Button or Sparks breaks the lookup.
 */
#include "app/demo_scene.h"

#include <string>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "remote/ImagePackLoader.h"

namespace tapfall_app {
namespace {

// The position is an offset from the parent's centre, because the anchor is fixed at its midpoint.
// The widest element placed this way, the 600-unit score, fits the canvas's reference width of
// 640.
engine::RectTransform& place(engine::Node* node, engine::Vec2 anchored_position, engine::Vec2 size) {
  engine::RectTransform& rt = node->make_rect_transform();
  rt.place({0.5f, 0.5f}, anchored_position, size);
  return rt;
}

// The bar, its fill and the button share one picture and differ by tint. The image is returned so
// that the caller can set its fill and raycast fields.
engine::Image* add_tinted_image(engine::Node* node, engine::Color color) {
  auto* image = node->add_component<engine::Image>();
  image->sprite.path = DEMO_WHITE_PICTURE;
  image->color = color;
  return image;
}

void build_camera() {
  engine::Node* camera_node = engine::create_node("Main Camera");
  auto* camera = camera_node->add_component<engine::Camera>();
  camera->orthographic_size = 5;
  camera->background = DEMO_BACKGROUND;
}

// The canvas both demo scenes draw their interface on.
engine::Node* build_canvas() {
  engine::Node* canvas_node = engine::create_node("Canvas");
  canvas_node->make_rect_transform();
  canvas_node->add_component<engine::Canvas>();
  auto* scaler = canvas_node->add_component<engine::CanvasScaler>();
  scaler->reference_resolution = {640, 1138};
  scaler->match = 0.5f;
  return canvas_node;
}

void build_demo() {
  build_camera();

  // The note: 64 px at 100 px a unit, scaled up so it reads at a glance.
  engine::Node* note = engine::create_node("Note");
  note->transform().set_local_position({0, 2.6f, 0});
  // 64 px at 100 px a unit is 0.64 units, so a scale of 2.5 draws the note 1.6 units wide.
  note->transform().set_local_scale({2.5f, 2.5f, 1});
  auto* sprite = note->add_component<engine::SpriteRenderer>();
  sprite->sprite.path = DEMO_NOTE_PICTURE;

  engine::Node* canvas_node = build_canvas();

  engine::Node* score = canvas_node->create_child("Score");
  place(score, {0, -20}, {600, 90});
  auto* text = score->add_component<engine::Text>();
  text->text = DEMO_SCORE_TEXT;
  text->font_size = 52;
  text->align = engine::TextAlign::MIDDLE_CENTER;
  text->color = engine::Color::white();
  text->raycast_target = false;

  engine::Node* bar = canvas_node->create_child("Bar");
  place(bar, {0, -170}, {440, 56});
  add_tinted_image(bar, DEMO_TRACK)->raycast_target = false;
  engine::Node* fill = bar->create_child("Fill");
  // Stretched to the bar's 440 units, so a fill amount of 0.5 colours the left 220 and leaves the
  // track visible on the right.
  fill->make_rect_transform().stretch();
  engine::Image* fill_image = add_tinted_image(fill, DEMO_FILL);
  fill_image->fill_method = engine::FillMethod::HORIZONTAL;
  fill_image->fill_origin = 0;
  fill_image->fill_amount = DEMO_FILL_AMOUNT;
  fill_image->raycast_target = false;

  engine::Node* button = canvas_node->create_child("Button");
  place(button, {0, -340}, {320, 110});
  // The one interface graphic in this scene whose raycast_target is left alone. The label on top
  // switches its own off, so that it doesn't take the click meant for the button.
  add_tinted_image(button, DEMO_BUTTON);
  button->add_component<engine::Button>();
  engine::Node* label = button->create_child("Label");
  label->make_rect_transform().stretch();
  auto* label_text = label->add_component<engine::Text>();
  label_text->text = "Chơi";
  label_text->font_size = 44;
  label_text->bold = true;
  label_text->align = engine::TextAlign::MIDDLE_CENTER;
  label_text->raycast_target = false;

  engine::Node* sparks = button->create_child("Sparks");
  sparks->make_rect_transform();
  auto* burst = sparks->add_component<engine::ParticleBurst>();
  // Stays quiet until DemoController calls emit, so particles come only with a click.
  burst->emit_on_enable = false;
  burst->count = 24;
  burst->lifetime = 0.6f;
  burst->speed = 260;
  burst->size = 12;
  burst->colour_a = engine::Color::rgba8(255, 230, 120);
  burst->colour_b = engine::Color::rgba8(255, 140, 40);

  canvas_node->add_component<DemoController>();
}

void build_image_pack() {
  build_camera();
  engine::Node* canvas_node = build_canvas();
  engine::Node* picture = canvas_node->create_child("Picture");
  place(picture, {0, 0}, {512, 512});
  picture->add_component<engine::RawImage>()->raycast_target = false;
  picture->add_component<ImagePackLoader>();
}

}  // namespace

void DemoController::on_create() {
  // The controller is added last, so the button it binds is already built.
  engine::Node* button = node()->find("Button");
  if (!button || !button->get_component<engine::Button>()) {
    engine::log_error("demo", "DemoController: no Button under the canvas; clicks are not counted");
    return;
  }
  // The callback holds a bare this, so it is valid only while the controller lives; the button
  // sits under the controller's own canvas node.
  button->get_component<engine::Button>()->on_click.add([this] { on_button_click(); });
}

void DemoController::on_button_click() {
  ++clicks_;
  engine::log_info("demo", "button clicked (" + std::to_string(clicks_) + ")");
  // Looked up on each click, after counting, so a missing Sparks node costs the burst but not the
  // count.
  if (engine::Node* sparks = node()->find("Button/Sparks"))
    if (auto* burst = sparks->get_component<engine::ParticleBurst>()) burst->emit();
}

void register_demo_scene() {
  engine::register_scene(DEMO_SCENE, build_demo);
  engine::register_scene(IMAGE_PACK_SCENE, build_image_pack);
}

}  // namespace tapfall_app
