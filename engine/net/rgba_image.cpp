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

void end_decoding_thread() {
  // SDL frees thread-local data (such as the last error text) only for threads it created itself.
  SDL_TLSCleanup();
}

}  // namespace engine
