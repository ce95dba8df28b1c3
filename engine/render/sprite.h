#pragma once
// Pictures as the scene refers to them: a Sprite names an image file (and a part of it); a
// TextureRef names a file or holds decoded pixels. Neither loads anything: the renderer loads.
//
// FOR THE RENDERER: resolve Sprite::path / TextureRef::path through your texture cache (paths are
// relative to the assets folder, e.g. "sprites/note_0.png"); you may store your own id in the
// `texture` slot (0 = not resolved yet) to skip the lookup next frame. Implement
// ImageSizeProvider on that cache and register it with set_image_size_provider(), so that
// sprite bounds and native sizes are known (also headless, if you can read image headers there).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/rgba_image.h"
#include "engine/render/screen.h"

namespace engine {

/* PICTURE REFERENCES */
// The renderer's id for a loaded texture. Only the renderer gives it meaning; 0 means unresolved.
struct TextureHandle {
  uint32_t id = 0;
};

struct Sprite {
  std::string path;  ///< image file under the assets folder; empty: no picture
  std::optional<ScreenRect>
      rect;                       ///< part of the image in its pixels (top-left origin, y down); whole image when empty
  float pixels_per_unit = 100;    ///< image pixels per world unit (sprites in the world)
  Vec2 pivot{0.5f, 0.5f};         ///< 0..1 of the picture, y up: (0, 0) is its bottom-left corner
  mutable TextureHandle texture;  ///< the renderer's cache slot

  bool empty() const { return path.empty(); }
};

// A texture for RawImage: decoded pixels when set (a downloaded cover), else a file.
struct TextureRef {
  std::string path;                         ///< image file under the assets folder
  std::shared_ptr<const RgbaImage> pixels;  ///< shared and read-only: assign a new one to change the picture
  mutable TextureHandle texture;            ///< the renderer's cache slot (key it by `pixels.get()` when set)

  bool empty() const { return path.empty() && (!pixels || pixels->empty()); }
};

/* IMAGE SIZES */
struct ImageSize {
  int width = 0;
  int height = 0;
};

// Answers the pixel size of an image file. The renderer's texture cache implements it.
class ImageSizeProvider {
 public:
  virtual ~ImageSizeProvider() = default;
  // The size of the image at `path`, or nothing when it cannot be read. Main thread only.
  virtual std::optional<ImageSize> image_size(const std::string& path) = 0;
};

// Sizes registered by hand (headless runs and tests); unknown paths answer nothing.
class ManualImageSizes : public ImageSizeProvider {
 public:
  void set(const std::string& path, int width, int height) { sizes_[path] = {width, height}; }
  void clear() { sizes_.clear(); }
  std::optional<ImageSize> image_size(const std::string& path) override;

 private:
  std::unordered_map<std::string, ImageSize> sizes_;
};

// Registers the provider the scene asks (not owned; it must outlive its registration).
// nullptr restores the built-in ManualImageSizes.
void set_image_size_provider(ImageSizeProvider* provider);
ImageSizeProvider& image_size_provider();
// The built-in provider, to register sizes by hand.
ManualImageSizes& manual_image_sizes();

// The sprite's size in image pixels: its rect when set, else the image's size; nothing when unknown.
std::optional<Vec2> sprite_pixel_size(const Sprite& sprite);
// The texture's size in pixels (decoded pixels, or the file's size); nothing when unknown.
std::optional<Vec2> texture_pixel_size(const TextureRef& texture);

}  // namespace engine
