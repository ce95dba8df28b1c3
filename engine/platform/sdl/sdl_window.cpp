#include "engine/platform/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/log/log.h"

namespace engine {
namespace {
constexpr const char* TAG = "window";
// Room left for the title bar and panels when the display is short.
constexpr int DISPLAY_MARGIN = 80;
}  // namespace

std::pair<int, int> SdlWindow::default_size(int usable_display_height) {
  int h = DEFAULT_HEIGHT;
  if (usable_display_height > 0) h = std::min(h, std::max(200, usable_display_height - DISPLAY_MARGIN));
  int w = static_cast<int>(std::lround(static_cast<double>(h) * REFERENCE_WIDTH / REFERENCE_HEIGHT));
  return {std::max(1, w), h};
}

SdlWindow::SdlWindow(const WindowOptions& options) {
  // SDL would otherwise put its own SIGINT and SIGTERM handlers in place (they turn a signal into
  // a window close, which ends the run as a plain quit); the game's own are installed already.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log_error(TAG, std::string("cannot start SDL video: ") + SDL_GetError());
    return;
  }
  video_ = true;
  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{};
    const int display_h = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0;
    std::tie(w, h) = default_size(display_h);
  }
  window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE));
  if (!window_) {
    log_error(TAG, std::string("cannot open a window: ") + SDL_GetError());
    return;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
  if (!renderer_) {
    // No GPU driver (a virtual display, a remote session): SDL's software renderer still works.
    log_warning(TAG, std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer_) {
    log_error(TAG, std::string("cannot make a renderer: ") + SDL_GetError());
    window_.reset();
    return;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log_info(TAG, "window " + std::to_string(w) + "x" + std::to_string(h) + " with the " + info.name + " renderer" +
                      (vsync_ ? ", vsync on" : ", no vsync"));
  }
}

SdlWindow::~SdlWindow() {
  renderer_.reset();
  window_.reset();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlWindow::size() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
