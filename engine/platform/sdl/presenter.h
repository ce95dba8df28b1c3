#pragma once
// Presenter: puts the running scene on screen. Windowed it owns the SDL window, turns SDL's
// events into Input and window state, and draws and presents every frame; headless it has no
// window and draws nothing per frame, but can still draw the current frame into a software
// surface for a screenshot or a test. Either way it registers SDL_image's picture sizes and
// SDL_ttf's text measures with the scene, so layout is the same with and without a window.
//
// Use: make the Engine, install_ui(engine), then a Presenter, open() it and attach() it. One
// presenter per engine; it must outlive the frames it is attached to. No SDL type shows here,
// so the app and tests include this freely.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/rgba_image.h"

namespace engine {

class Engine;

struct PresenterOptions {
  bool headless = false;
  int width = 0;  ///< screen size; 0 (with height 0): the default portrait window size (405 x 720)
  int height = 0;
  bool vsync = true;
  std::string title;       ///< "": the app description's title (engine/core/app_description.h)
  std::string assets_dir;  ///< "": engine::files()' assets folder
};

class Presenter {
 public:
  explicit Presenter(PresenterOptions options = {});
  // Unregisters the picture sizes and text measures it registered.
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  /* OPENING */
  // Windowed: opens the window; false (logged) when none could be opened, and the presenter
  // stays headless. Headless: nothing to open, true.
  bool open();
  // Hooks into `engine`'s frames (events, window state, drawing) and sets the Screen size.
  // Call after install_ui(), which resets the Screen.
  void attach(Engine& engine);
  bool headless() const;
  bool has_vsync() const;
  // The screen size in pixels (the window's drawable size when there is one).
  Vec2 screen_size() const;

  /* FRAMES */
  // Draws the scene as it is now and writes it to a PNG file: from the window's renderer when
  // there is one, else from a software surface of the screen size. False (logged) on failure.
  bool save_screenshot(const std::string& path);
  // Draws the scene as it is now into the software surface (no window involved).
  // False (logged) when no software surface could be made.
  bool draw_offscreen();
  // The software surface's pixels as last drawn by draw_offscreen(); empty before.
  RgbaImage offscreen_image() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
