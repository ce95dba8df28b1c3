#include "engine/platform/sdl/sdl_renderer.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "render";

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect to_int_rect(const ScreenRect& r) {
  // Round the edges, not the size, so adjacent rectangles neither overlap nor leave a gap.
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A stream into a file that remembers the first failed write. The PNG writer does not look at
// what its writes answer, so a full disk or a file-size limit would otherwise leave a cut-off
// picture that passes for a saved one.
struct CheckedFile {
  int fd = -1;
  int error = 0;  ///< errno of the first failed write, or 0
};

CheckedFile& checked_file(SDL_RWops* rw) { return *static_cast<CheckedFile*>(rw->hidden.unknown.data1); }

size_t checked_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  CheckedFile& file = checked_file(rw);
  const char* bytes = static_cast<const char*>(data);
  size_t left = size * count;
  while (left > 0 && file.error == 0) {
    const ssize_t n = ::write(file.fd, bytes, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      file.error = n < 0 ? errno : EIO;
      break;
    }
    bytes += n;
    left -= static_cast<size_t>(n);
  }
  return file.error == 0 ? count : 0;
}

size_t checked_read(SDL_RWops*, void*, size_t, size_t) { return 0; }

Sint64 checked_seek(SDL_RWops* rw, Sint64 offset, int whence) {
  const int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
  return static_cast<Sint64>(::lseek(checked_file(rw).fd, static_cast<off_t>(offset), from));
}

Sint64 checked_size(SDL_RWops*) { return -1; }

int checked_close(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

/* SdlDrawer */

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, SdlImages& images, SdlFonts& fonts)
    : renderer_(renderer), textures_(renderer, images), texts_(renderer, fonts) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  RgbaImage white{1, 1, {255, 255, 255, 255}};
  white_ = make_texture(renderer_, white);
}

void SdlDrawer::draw(const DrawList& list) {
  set_clip(std::nullopt);
  SDL_SetRenderDrawColor(renderer_, channel(list.clear_color.r), channel(list.clear_color.g),
                         channel(list.clear_color.b), 255);
  SDL_RenderClear(renderer_);
  for (const DrawCommand& c : list.commands) {
    set_clip(c.clip);
    if (c.kind == DrawKind::QUAD) draw_quad(c.quad);
    else draw_text(c.text);
  }
  set_clip(std::nullopt);
  textures_.end_frame();
  texts_.end_frame();
}

void SdlDrawer::set_clip(const std::optional<ScreenRect>& clip) {
  if (!clip) {
    if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    return;
  }
  SDL_Rect r = to_int_rect(*clip);
  // Older SDL releases take an empty clip rectangle for "no clipping"; a clip that hides
  // everything must hide everything, so it becomes a rectangle off the screen.
  if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
  clipping_ = true;
}

void SdlDrawer::draw_quad(const DrawQuad& q) {
  if (q.dst.w == 0 || q.dst.h == 0 || q.color.a <= 0) return;
  SDL_FRect dst{q.dst.x, q.dst.y, q.dst.w, q.dst.h};
  SDL_Texture* texture = nullptr;
  bool whole = false;
  if (q.image.kind != DrawImage::Kind::NONE) {
    texture = textures_.get(q.image);
    if (!texture) return;  // unreadable picture: logged once by the cache, drawn as nothing
  } else if (q.angle == 0) {
    // A plain unrotated quad is a filled rectangle: the cheapest thing a renderer draws.
    SDL_SetRenderDrawColor(renderer_, channel(q.color.r), channel(q.color.g), channel(q.color.b), channel(q.color.a));
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  } else {
    texture = white_.get();
    whole = true;
    if (!texture) return;
  }
  SDL_SetTextureColorMod(texture, channel(q.color.r), channel(q.color.g), channel(q.color.b));
  SDL_SetTextureAlphaMod(texture, channel(q.color.a));
  SDL_Rect src;
  const SDL_Rect* src_ptr = nullptr;
  if (!whole) {
    src = to_int_rect(q.src);
    if (src.w <= 0 || src.h <= 0) return;
    src_ptr = &src;
  }
  int flip = SDL_FLIP_NONE;
  if (q.flip_x) flip |= SDL_FLIP_HORIZONTAL;
  if (q.flip_y) flip |= SDL_FLIP_VERTICAL;
  if (q.angle == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, texture, src_ptr, &dst);
  } else {
    SDL_FPoint center{q.center.x, q.center.y};
    SDL_RenderCopyExF(renderer_, texture, src_ptr, &dst, q.angle, &center, static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlDrawer::draw_text(const DrawText& t) {
  if (t.color.a <= 0) return;
  const SdlTextTextures::Entry* e = texts_.get(t.utf8, t.pixel_size, t.bold);
  if (!e) return;
  SDL_SetTextureColorMod(e->texture.get(), channel(t.color.r), channel(t.color.g), channel(t.color.b));
  SDL_SetTextureAlphaMod(e->texture.get(), channel(t.color.a));
  // Whole pixels keep glyph edges crisp: the run was rasterised on the pixel grid.
  SDL_Rect dst{static_cast<int>(std::lround(t.position.x)), static_cast<int>(std::lround(t.position.y)), e->width,
               e->height};
  SDL_RenderCopy(renderer_, e->texture.get(), nullptr, &dst);
}

/* PIXELS AND FILES */

SurfacePtr read_renderer_pixels(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    log_error(TAG, std::string("cannot read the frame size: ") + SDL_GetError());
    return nullptr;
  }
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) {
    log_error(TAG, std::string("cannot make a surface for the frame: ") + SDL_GetError());
    return nullptr;
  }
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
    log_error(TAG, std::string("cannot read the frame's pixels: ") + SDL_GetError());
    return nullptr;
  }
  return out;
}

bool save_surface_png(SDL_Surface* surface, const std::string& path) {
  if (!surface) return false;
  CheckedFile file;
  file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file.fd < 0) {
    log_error(TAG, "cannot write screenshot " + path + ": " + std::strerror(errno));
    return false;
  }
  SDL_RWops* rw = SDL_AllocRW();
  int saved = -1;
  if (rw) {
    rw->size = checked_size;
    rw->seek = checked_seek;
    rw->read = checked_read;
    rw->write = checked_write;
    rw->close = checked_close;
    rw->hidden.unknown.data1 = &file;
    saved = IMG_SavePNG_RW(surface, rw, 1);  // frees the stream whatever happens
  }
  if (::close(file.fd) != 0 && file.error == 0) file.error = errno;
  if (saved != 0 || file.error != 0) {
    // A cut-off picture must not stay behind to pass for this one.
    ::unlink(path.c_str());
    log_error(TAG, "cannot write screenshot " + path + ": " +
                       (file.error != 0 ? std::string(std::strerror(file.error)) : std::string(IMG_GetError())));
    return false;
  }
  return true;
}

/* SoftwareFrame */

SoftwareFrame::SoftwareFrame(int width, int height, SdlImages& images, SdlFonts& fonts)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  // ARGB8888 is the software renderer's fast path; pixels are converted when read out.
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface_) {
    log_error(TAG, std::string("cannot make a frame surface: ") + SDL_GetError());
    return;
  }
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) {
    log_error(TAG, std::string("cannot make a software renderer: ") + SDL_GetError());
    return;
  }
  drawer_.emplace(renderer_.get(), images, fonts);
}

void SoftwareFrame::draw(const DrawList& list) {
  if (drawer_) drawer_->draw(list);
}

std::optional<SoftwareFrame::Pixel> SoftwareFrame::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + static_cast<size_t>(x) * 4, 4);
  Pixel p;
  SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

RgbaImage SoftwareFrame::to_image() const {
  RgbaImage image;
  if (!surface_) return image;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface_.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  return image;
}

bool SoftwareFrame::save_png(const std::string& path) const { return save_surface_png(surface_.get(), path); }

}  // namespace engine
