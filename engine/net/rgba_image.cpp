#include "engine/net/rgba_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<RgbaImage> decode_rgba_image(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) {
    set_error(error, "no bytes to decode");
    return std::nullopt;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    set_error(error, "picture data too large to decode");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    set_error(error, SDL_GetError());
    return std::nullopt;
  }
  // The loader closes the stream for us (freesrc = 1), on success and on failure alike.
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) {
    set_error(error, IMG_GetError());
    return std::nullopt;
  }
  // Whatever the file held (palette, grey, 24-bit), hand out one byte layout.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    set_error(error, SDL_GetError());
    return std::nullopt;
  }
  if (rgba->w <= 0 || rgba->h <= 0) {
    SDL_FreeSurface(rgba);
    set_error(error, "picture has no pixels");
    return std::nullopt;
  }

  RgbaImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  const std::size_t row_bytes = static_cast<std::size_t>(rgba->w) * 4;
  image.rgba.resize(row_bytes * static_cast<std::size_t>(rgba->h));
  const bool must_lock = SDL_MUSTLOCK(rgba);
  if (must_lock) SDL_LockSurface(rgba);
  // Surfaces may pad their rows; ours are packed.
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + row_bytes * static_cast<std::size_t>(y),
                src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row_bytes);
  if (must_lock) SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

namespace {

// An SDL stream that appends whatever is written to a byte vector (SDL has no growing memory stream).
Sint64 vector_size(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size()); }
Sint64 vector_seek(SDL_RWops*, Sint64, int) { return -1; }
size_t vector_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t vector_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size * count);
  return count;
}
int vector_close(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode_png(const RgbaImage& image, std::string* error) {
  if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    set_error(error, "picture has no pixels or the wrong number of them");
    return std::nullopt;
  }
  if (image.width > INT_MAX / 4) {
    set_error(error, "picture too wide to encode");
    return std::nullopt;
  }
  // The surface only borrows the pixels; SDL does not write through it when saving.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    set_error(error, SDL_GetError());
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(surface);
    set_error(error, SDL_GetError());
    return std::nullopt;
  }
  rw->size = vector_size;
  rw->seek = vector_seek;
  rw->read = vector_read;
  rw->write = vector_write;
  rw->close = vector_close;
  rw->hidden.unknown.data1 = &out;
  // freedst = 1: the saver closes (and so frees) the stream whatever happens.
  const int saved = IMG_SavePNG_RW(surface, rw, 1);
  SDL_FreeSurface(surface);
  if (saved != 0 || out.empty()) {
    set_error(error, IMG_GetError());
    return std::nullopt;
  }
  return out;
}

void end_decoding_thread() {
  // SDL frees thread-local data (such as the last error text) only for threads it created itself.
  SDL_TLSCleanup();
}

}  // namespace engine
