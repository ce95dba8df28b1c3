#include "engine/render/rgba_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t le32(const std::uint8_t* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// A JPEG's size is in its first start-of-frame segment; the segments before it are skipped by
// their lengths.
std::optional<std::pair<int, int>> jpeg_size(std::span<const std::uint8_t> b) {
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    const std::size_t length = (std::size_t{b[i + 2]} << 8) | b[i + 3];
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > b.size()) return std::nullopt;
      const int height = (b[i + 5] << 8) | b[i + 6];
      const int width = (b[i + 7] << 8) | b[i + 8];
      return std::make_pair(width, height);
    }
    if (length < 2) return std::nullopt;
    i += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::pair<int, int>> picture_header_size(std::span<const std::uint8_t> b) {
  static const std::uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 24 && std::memcmp(b.data(), PNG, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
    const std::uint32_t w = be32(b.data() + 16), h = be32(b.data() + 20);
    if (w > static_cast<std::uint32_t>(INT_MAX) || h > static_cast<std::uint32_t>(INT_MAX))
      return std::make_pair(INT_MAX, INT_MAX);
    return std::make_pair(static_cast<int>(w), static_cast<int>(h));
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return jpeg_size(b);
  if (b.size() >= 10 && std::memcmp(b.data(), "GIF8", 4) == 0)
    return std::make_pair(b[6] | (b[7] << 8), b[8] | (b[9] << 8));
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    const auto w = static_cast<std::int32_t>(le32(b.data() + 18));
    const auto h = static_cast<std::int32_t>(le32(b.data() + 22));
    // A negative height means rows top to bottom; the size is its magnitude.
    const long long hh = h < 0 ? -static_cast<long long>(h) : h;
    return std::make_pair(w < 0 ? INT_MAX : w, hh > INT_MAX ? INT_MAX : static_cast<int>(hh));
  }
  return std::nullopt;
}

bool picture_size_allowed(long long width, long long height, std::string* error) {
  if (width <= MAX_PICTURE_SIDE && height <= MAX_PICTURE_SIDE && width * height <= MAX_PICTURE_PIXELS) return true;
  set_error(error, "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is over the limit of " + std::to_string(MAX_PICTURE_SIDE) + " pixels a side and " +
                       std::to_string(MAX_PICTURE_PIXELS) + " in all");
  return false;
}

std::optional<RgbaImage> decode_rgba_image(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) {
    set_error(error, "no bytes to decode");
    return std::nullopt;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    set_error(error, "picture data too large to decode");
    return std::nullopt;
  }
  if (const auto size = picture_header_size(bytes); size && !picture_size_allowed(size->first, size->second, error))
    return std::nullopt;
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
  // A format whose header we do not read is checked once decoded, before it is copied again.
  if (!picture_size_allowed(loaded->w, loaded->h, error)) {
    SDL_FreeSurface(loaded);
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
Sint64 vector_size(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
}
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
  if (image.empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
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
