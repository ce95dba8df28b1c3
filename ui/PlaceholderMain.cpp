/*
 * Registers a builder for MAIN_SCENE that sets up a camera, a canvas with the title, and a button
 * whose click loads "Game".
 */
#include "ui/PlaceholderMain.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "ui/LoadingScreen.h"
#include "ui/UiBuild.h"

void RegisterPlaceholderMainScene() {
  engine::register_scene(MAIN_SCENE, [] {
    ui_build::Camera();
    engine::Node* canvas = ui_build::Canvas("Canvas");
    engine::Text* title =
        ui_build::Label(ui_build::Child(canvas, "Title", {0.5f, 0.5f}, {0, 200}, {600, 140}), "Tapfall", 96);
    title->bold = true;
    engine::Button* play =
        ui_build::Button(canvas, PLACEHOLDER_PLAY_BUTTON, "Play", {0.5f, 0.5f}, {0, -60}, {360, 110});
    // The listener captures nothing; it looks up the scene tree at the click, not when the scene
    // is built.
    play->on_click.add([] { engine::scene_tree().load_scene("Game"); });
  });
}
