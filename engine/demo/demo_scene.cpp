/*
 * Builds a small scene in code: a camera and a note sprite in the world, and a canvas with a score
 * text, a partly filled bar and a button. Registration hands over the builder, which makes the
 * nodes when it is run. The controller on the canvas then finds the button by name and listens for
 * clicks; each click raises its counter, logs it and fires the spark burst under the button. Node
 * names therefore tie the builder to the controller and must change together.
 */
#include "engine/demo/demo_scene.h"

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

namespace engine {
namespace {

// The score, bar and button are all children of the canvas with the same anchor, so their y values
// -20, -170 and -340 run down from one point.
RectTransform& place(Node* node, Vec2 anchored_position, Vec2 size) {
  RectTransform& rt = node->make_rect_transform();
  rt.place({0.5f, 0.5f}, anchored_position, size);
  return rt;
}

// The bar, its fill and the button share one picture and differ by tint; the image is returned so
// that callers can set more on it.
Image* add_tinted_image(Node* node, Color color) {
  auto* image = node->add_component<Image>();
  image->sprite.path = DEMO_WHITE_PICTURE;
  image->color = color;
  return image;
}

void build_demo() {
  Node* camera_node = create_node("Main Camera");
  auto* camera = camera_node->add_component<Camera>();
  camera->orthographic_size = 5;
  camera->background = DEMO_BACKGROUND;

  // The note: 64 px at 100 px a unit, scaled up so it reads at a glance.
  Node* note = create_node("Note");
  note->transform().set_local_position({0, 2.6f, 0});
  // 64 px at 100 px a unit is 0.64 units, so 2.5 times that is 1.6 units.
  note->transform().set_local_scale({2.5f, 2.5f, 1});
  auto* sprite = note->add_component<SpriteRenderer>();
  sprite->sprite.path = DEMO_NOTE_PICTURE;

  Node* canvas_node = create_node("Canvas");
  canvas_node->make_rect_transform();
  canvas_node->add_component<Canvas>();
  auto* scaler = canvas_node->add_component<CanvasScaler>();
  scaler->reference_resolution = {640, 1138};
  scaler->match = 0.5f;

  Node* score = canvas_node->create_child("Score");
  place(score, {0, -20}, {600, 90});
  auto* text = score->add_component<Text>();
  text->text = DEMO_SCORE_TEXT;
  text->font_size = 52;
  text->align = TextAlign::MIDDLE_CENTER;
  text->color = Color::white();
  text->raycast_target = false;

  Node* bar = canvas_node->create_child("Bar");
  place(bar, {0, -170}, {440, 56});
  add_tinted_image(bar, DEMO_TRACK)->raycast_target = false;
  Node* fill = bar->create_child("Fill");
  // The fill spans the whole bar, so fill_amount alone sets the visible part: 0.5 would show 220
  // of the 440.
  fill->make_rect_transform().stretch();
  Image* fill_image = add_tinted_image(fill, DEMO_FILL);
  fill_image->fill_method = FillMethod::HORIZONTAL;
  fill_image->fill_origin = 0;
  fill_image->fill_amount = DEMO_FILL_AMOUNT;
  fill_image->raycast_target = false;

  Node* button = canvas_node->create_child("Button");
  place(button, {0, -340}, {320, 110});
  add_tinted_image(button, DEMO_BUTTON);
  button->add_component<Button>();
  Node* label = button->create_child("Label");
  label->make_rect_transform().stretch();
  auto* label_text = label->add_component<Text>();
  label_text->text = "Chơi";
  label_text->font_size = 44;
  label_text->bold = true;
  label_text->align = TextAlign::MIDDLE_CENTER;
  // The label covers the whole button, so it stays out of raycasts and leaves the hit to the
  // button's image.
  label_text->raycast_target = false;

  Node* sparks = button->create_child("Sparks");
  sparks->make_rect_transform();
  auto* burst = sparks->add_component<ParticleBurst>();
  // Nothing bursts when the scene appears; on_button_click() calls emit().
  burst->emit_on_enable = false;
  burst->count = 24;
  burst->lifetime = 0.6f;
  burst->speed = 260;
  burst->size = 12;
  burst->colour_a = Color::rgba8(255, 230, 120);
  burst->colour_b = Color::rgba8(255, 140, 40);

  canvas_node->add_component<DemoController>();
}

}  // namespace

void DemoController::on_create() {
  // The controller is added last, so the button it binds is already built.
  Node* button = node()->find("Button");
  if (!button || !button->get_component<Button>()) {
    log_error("demo", "DemoController: no Button under the canvas; clicks are not counted");
    return;
  }
  // The lambda keeps a plain this, so the controller must live as long as the button can be
  // clicked.
  button->get_component<Button>()->on_click.add([this] { on_button_click(); });
}

void DemoController::on_button_click() {
  ++clicks_;
  log_info("demo", "button clicked (" + std::to_string(clicks_) + ")");
  // Looked up on each click: without the node or its burst, the click is still counted and logged.
  if (Node* sparks = node()->find("Button/Sparks"))
    if (auto* burst = sparks->get_component<ParticleBurst>()) burst->emit();
}

void register_demo_scene() { register_scene(DEMO_SCENE, build_demo); }

}  // namespace engine
