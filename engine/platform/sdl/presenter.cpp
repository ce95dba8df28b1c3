/*
 * Connects SDL to an engine through two hooks: one drains the event queue into input and window
 * state, the other builds a draw list from the scene and presents it. The size and text caches
 * serve both layout and drawing, and the window's drawer and the software surface share them.
 * Whether a window exists decides every path, so open() has to come before attach(), which
 * installs the hooks only when it finds one. The draw list is a single member refilled by each
 * drawing path.
 */
#include "engine/platform/sdl/presenter.h"

#include <optional>

#include "engine/core/app_description.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/sdl/sdl_fonts.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_renderer.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"

namespace engine {
namespace {
constexpr const char* TAG = "presenter";
}

struct Presenter::Impl {
  // Members are initialised in declaration order, so `options` is already filled when `images`
  // reads the folder from it; `o` has been moved from by then.
  explicit Impl(PresenterOptions o) : options(std::move(o)), images(options.assets_dir) {}

  void set_screen_size(Vec2 size) {
    screen_size = size;
    Screen::set_size(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  void poll_events();
  void draw_window();

  PresenterOptions options;
  Engine* engine = nullptr;  ///< weak: the engine outlives the presenter's frames
  SdlImages images;
  SdlFonts fonts;
  // Declared after the caches they draw from, so they go first.
  std::unique_ptr<SdlWindow> window;
  // Empty until open() succeeds. It draws through the window's renderer, so it is declared after
  // the window and destroyed before it.
  std::optional<SdlDrawer> window_drawer;
  std::unique_ptr<SoftwareFrame> offscreen;
  SdlInput input;
  DrawList list;
  Vec2 screen_size;
};

Presenter::Presenter(PresenterOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  auto [w, h] = SdlWindow::default_size(0);
  // Both sizes must be positive to replace the default: 800 x 0 keeps the default size here.
  if (impl_->options.width > 0 && impl_->options.height > 0) {
    w = impl_->options.width;
    h = impl_->options.height;
  }
  impl_->screen_size = {static_cast<float>(w), static_cast<float>(h)};
  // Registered at once: layout asks for sizes as soon as a scene is built, window or not.
  set_image_size_provider(&impl_->images);
  set_text_measurer(&impl_->fonts);
}

Presenter::~Presenter() {
  // Unregisters only what is still its own: if another provider has been set since, that one stays
  // in place.
  if (&image_size_provider() == &impl_->images) set_image_size_provider(nullptr);
  if (&text_measurer() == &impl_->fonts) set_text_measurer(nullptr);
}

// Also true before open() and after a failed one, since it asks for the window and not for the
// option.
bool Presenter::headless() const { return !impl_->window; }
bool Presenter::has_vsync() const { return impl_->window && impl_->window->has_vsync(); }
Vec2 Presenter::screen_size() const { return impl_->screen_size; }

bool Presenter::open() {
  if (impl_->options.headless) return true;
  WindowOptions wo;
  wo.title = impl_->options.title.empty() ? app_description().title : impl_->options.title;
  wo.width = impl_->options.width;
  wo.height = impl_->options.height;
  wo.vsync = impl_->options.vsync;
  // Held locally until it proves usable, so a failed open leaves `impl_->window` null and the
  // presenter headless.
  auto window = std::make_unique<SdlWindow>(wo);
  if (!window->ok()) {
    log_error(TAG, "no window could be opened; running headless");
    return false;
  }
  impl_->window = std::move(window);
  impl_->window_drawer.emplace(impl_->window->renderer(), impl_->images, impl_->fonts);
  // The size the window really got replaces the requested one; attach() then passes it on to
  // Screen.
  impl_->screen_size = impl_->window->size();
  return true;
}

void Presenter::attach(Engine& engine) {
  if (impl_->engine) {
    log_error(TAG, "attach(): already attached to an engine; ignored");
    return;
  }
  impl_->engine = &engine;
  impl_->set_screen_size(impl_->screen_size);
  // Headless frames draw nothing: a screenshot or a test draws on demand (draw_offscreen).
  if (!impl_->window) return;
  EngineHooks hooks;
  // The hooks keep a plain pointer to the Impl, which is why the presenter must outlive the frames
  // that run them.
  Impl* impl = impl_.get();
  hooks.poll_events = [impl] { impl->poll_events(); };
  hooks.draw = [impl] { impl->draw_window(); };
  engine.add_hooks(std::move(hooks));
}

void Presenter::Impl::poll_events() {
  Input* in = Input::current();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Input sees each event first, and one it handles goes no further; without a current Input,
    // everything falls through to the window handling.
    if (in && input.handle_event(e, *in, screen_size)) continue;
    switch (e.type) {
      case SDL_QUIT:
        if (engine) engine->request_quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Asks the window instead of using the event's numbers, so the size comes from the
            // same source as in open(). Later pointer events in this same loop already use the new
            // size.
            set_screen_size(window->size());
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Presses in progress can never end properly now: cancel them rather than leave them held.
            if (in) input.cancel_all(*in);
            if (engine) engine->set_app_focused(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (engine) engine->set_app_focused(true);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (engine) engine->set_app_paused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            if (engine) engine->set_app_paused(false);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

void Presenter::Impl::draw_window() {
  build_draw_list(list);
  // The drawer is used unchecked: this runs only from the hook that attach() adds when a window
  // exists.
  window_drawer->draw(list);
  SDL_RenderPresent(window->renderer());
}

bool Presenter::draw_offscreen() {
  Impl& m = *impl_;
  const int w = static_cast<int>(m.screen_size.x), h = static_cast<int>(m.screen_size.y);
  // The surface is kept between calls and made anew only when the screen size has changed, for
  // instance from 405 x 720 to 800 x 600.
  if (!m.offscreen || m.offscreen->width() != w || m.offscreen->height() != h)
    m.offscreen = std::make_unique<SoftwareFrame>(w, h, m.images, m.fonts);
  if (!m.offscreen->ok()) return false;
  build_draw_list(m.list);
  m.offscreen->draw(m.list);
  return true;
}

RgbaImage Presenter::offscreen_image() const { return impl_->offscreen ? impl_->offscreen->to_image() : RgbaImage{}; }

bool Presenter::save_screenshot(const std::string& path) {
  Impl& m = *impl_;
  bool ok = false;
  if (m.window) {
    // The back buffer is only defined between drawing and presenting, so draw, read, present.
    build_draw_list(m.list);
    m.window_drawer->draw(m.list);
    SurfacePtr pixels = read_renderer_pixels(m.window->renderer());
    SDL_RenderPresent(m.window->renderer());
    // A failed read gives a null surface, and the test before the save keeps it from being used;
    // the frame has been presented either way.
    ok = pixels && save_surface_png(pixels.get(), path);
  } else {
    ok = draw_offscreen() && m.offscreen->save_png(path);
  }
  if (ok) log_info(TAG, "screenshot saved to " + path);
  return ok;
}

}  // namespace engine
