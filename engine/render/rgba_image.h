#pragma once
// A decoded picture in plain memory, so code above the engine can hold one without SDL.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/* IMAGE */
// Pixels as R, G, B, A bytes, rows top to bottom with no padding: rgba.size() == width * height * 4.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
};

/* SIZE CAP */
// Pictures wider or taller than this, or with more pixels in all, are refused before they are
// decoded: a small file can ask for gigabytes ("a picture bomb").
inline constexpr int MAX_PICTURE_SIDE = 8192;
inline constexpr long long MAX_PICTURE_PIXELS = 4096LL * 4096LL;
// Width and height from the file's header (PNG, JPEG, GIF, BMP), without decoding; nothing for
// another format or a header too short to say.
std::optional<std::pair<int, int>> picture_header_size(std::span<const std::uint8_t> bytes);
// True when a picture of width × height is within the cap; otherwise false and `error` says so.
bool picture_size_allowed(long long width, long long height, std::string* error = nullptr);

/* DECODING */
// Decodes PNG, JPEG and the other formats SDL_image knows from bytes in memory. Safe on any thread.
// Returns nothing on failure and, when `error` is given, says why there. A picture past the size
// cap is refused, before decoding when its header tells its size.
std::optional<RgbaImage> decode_rgba_image(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
/* ENCODING */
// The picture as PNG file bytes; nothing (and `error` says why) for an empty or inconsistent image.
std::optional<std::vector<std::uint8_t>> encode_png(const RgbaImage& image, std::string* error = nullptr);

// Call on a thread of our own that decoded pictures, just before it ends: frees SDL's per-thread state.
void end_decoding_thread();

}  // namespace engine
