#pragma once
// The scene tapfall starts with until the game's own scenes are registered: a title on the
// background, enough to show that the window, the frame loop and drawing work.
namespace tapfall_app {

inline constexpr const char* BOOTSTRAP_SCENE = "Bootstrap";

// Registers the scene under BOOTSTRAP_SCENE.
void register_bootstrap_scene();

}  // namespace tapfall_app
