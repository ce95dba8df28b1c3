/*
 * Finds the pixel size of sprites and textures, from their own data first, else from one
 * process-wide provider. The provider is looked up at each call, so a newly registered one answers
 * at once.
 */
#include "engine/render/sprite.h"

namespace engine {
namespace {

ImageSizeProvider* g_provider = nullptr;

}  // namespace

std::optional<ImageSize> ManualImageSizes::image_size(const std::string& path) {
  auto it = sizes_.find(path);
  if (it == sizes_.end()) return std::nullopt;
  return it->second;
}

// Built on first use and kept until exit, so hand-registered sizes survive while another provider
// is registered.
ManualImageSizes& manual_image_sizes() {
  static ManualImageSizes sizes;
  return sizes;
}

void set_image_size_provider(ImageSizeProvider* provider) { g_provider = provider; }

ImageSizeProvider& image_size_provider() { return g_provider ? *g_provider : manual_image_sizes(); }

std::optional<Vec2> sprite_pixel_size(const Sprite& sprite) {
  // The rect wins before the path is looked at: a 32 x 16 rect gives that size even for an unknown
  // file.
  if (sprite.rect) return Vec2{sprite.rect->w, sprite.rect->h};
  if (sprite.path.empty()) return std::nullopt;
  auto size = image_size_provider().image_size(sprite.path);
  if (!size) return std::nullopt;
  return Vec2{static_cast<float>(size->width), static_cast<float>(size->height)};
}

std::optional<Vec2> texture_pixel_size(const TextureRef& texture) {
  // Pixels that are set but empty fall through to the path.
  if (texture.pixels && !texture.pixels->empty())
    return Vec2{static_cast<float>(texture.pixels->width), static_cast<float>(texture.pixels->height)};
  if (texture.path.empty()) return std::nullopt;
  auto size = image_size_provider().image_size(texture.path);
  if (!size) return std::nullopt;
  return Vec2{static_cast<float>(size->width), static_cast<float>(size->height)};
}

}  // namespace engine
