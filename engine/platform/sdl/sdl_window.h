#pragma once
// SdlWindow: the desktop window and its renderer. Opening it initialises SDL's video; closing it
// (the destructor) gives it back.
//
// The window is portrait: by default the phone's reference canvas (640 x 1138) scaled down to
// fit the display, 405 x 720 where the display has the room. It can be resized; drawable size
// and window size are the same (no high-DPI scaling), so mouse positions are drawing pixels.
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/sdl/sdl_handles.h"

namespace engine {

struct WindowOptions {
  std::string title;
  int width = 0;  ///< 0 (with height 0): the default portrait size for the display
  int height = 0;
  bool vsync = true;  ///< present in step with the display, where the driver can
};

class SdlWindow {
 public:
  static constexpr int REFERENCE_WIDTH = 640;
  static constexpr int REFERENCE_HEIGHT = 1138;
  static constexpr int DEFAULT_HEIGHT = 720;

  // Opens the window; check ok(). Failure (no display, no driver) is logged.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  // The drawable size in pixels.
  Vec2 size() const;
  bool has_vsync() const { return vsync_; }

  // The default size: the reference aspect, DEFAULT_HEIGHT tall, smaller when the usable display
  // height (given, in pixels; 0 when unknown) is less.
  static std::pair<int, int> default_size(int usable_display_height);

 private:
  bool video_ = false;
  WindowPtr window_;
  RendererPtr renderer_;
  bool vsync_ = false;
};

}  // namespace engine
