/*
 * Registers a builder for a minimal scene: a camera with a dark background and a canvas holding
 * one centred title. main.cpp registers it before the engine exists, so the nodes are made inside
 * the lambda and not at registration.
 */
#include "app/bootstrap_scene.h"

#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace tapfall_app {

void register_bootstrap_scene() {
  engine::register_scene(BOOTSTRAP_SCENE, [] {
    engine::Node* camera = engine::create_node("Main Camera");
    camera->add_component<engine::Camera>()->background = engine::Color::rgba8(24, 28, 48);

    engine::Node* canvas = engine::create_node("Canvas");
    canvas->make_rect_transform();
    canvas->add_component<engine::Canvas>();
    canvas->add_component<engine::CanvasScaler>()->match = 0.5f;

    engine::Node* title = canvas->create_child("Title");
    // Stretched over the canvas, so that centring the text centres it on the screen.
    title->make_rect_transform().stretch();
    auto* text = title->add_component<engine::Text>();
    text->text = "Tapfall";
    text->font_size = 72;
    text->bold = true;
    text->align = engine::TextAlign::MIDDLE_CENTER;
  });
}

}  // namespace tapfall_app
