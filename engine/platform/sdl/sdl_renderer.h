#pragma once
// SdlDrawer paints one frame's DrawList with an SDL renderer: quads (pictures, plain colours,
// particles) and text runs, in list order, with their clip rectangles. SoftwareFrame is an SDL
// surface in memory with its own software renderer and drawer: headless frames, screenshots and
// tests draw there without any window or display.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/sdl/sdl_fonts.h"
#include "engine/platform/sdl/sdl_handles.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/render/draw_list.h"
#include "engine/render/rgba_image.h"

namespace engine {

class SdlDrawer {
 public:
  // All weak: the renderer, pictures and fonts must outlive this drawer.
  SdlDrawer(SDL_Renderer* renderer, SdlImages& images, SdlFonts& fonts);

  // Clears with the list's colour and draws every command. Does not present.
  void draw(const DrawList& list);
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  void draw_quad(const DrawQuad& quad);
  void draw_text(const DrawText& text);
  void set_clip(const std::optional<ScreenRect>& clip);

  SDL_Renderer* renderer_;
  SdlTextures textures_;
  SdlTextTextures texts_;
  TexturePtr white_;  ///< 1 x 1 white: plain quads that are rotated
  bool clipping_ = false;
};

// Reads what a renderer has drawn (before it presents) into a new RGBA surface; nullptr, logged,
// on failure.
SurfacePtr read_renderer_pixels(SDL_Renderer* renderer);
// Writes a surface to a PNG file; false, logged, on failure.
bool save_surface_png(SDL_Surface* surface, const std::string& path);

class SoftwareFrame {
 public:
  // A frame of `width` x `height` pixels (each at least 1). Pictures and fonts are weak.
  SoftwareFrame(int width, int height, SdlImages& images, SdlFonts& fonts);
  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws the list into the surface (replacing what was there).
  void draw(const DrawList& list);
  // The colour of one pixel as 0..255 channels (alpha 255 where something opaque was drawn);
  // nullopt outside the frame.
  struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  std::optional<Pixel> pixel(int x, int y) const;
  RgbaImage to_image() const;
  bool save_png(const std::string& path) const;
  SDL_Surface* surface() const { return surface_.get(); }

 private:
  int width_, height_;
  SurfacePtr surface_;
  RendererPtr renderer_;
  std::optional<SdlDrawer> drawer_;
};

}  // namespace engine
