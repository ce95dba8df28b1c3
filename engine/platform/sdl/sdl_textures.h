#pragma once
// Pictures for drawing: SdlImages decodes picture files (PNG, JPEG) once per path and keeps them
// in memory, independent of any renderer; SdlTextures turns them into textures of one renderer.
//
// Relative paths name files in the assets folder ("Pictures/demo/box.png"); absolute paths are
// taken as they are (our own code composes them, e.g. downloaded pictures in the data folder).
// A picture that cannot be read is logged once and answers nullptr from then on, so a missing
// file costs one log line, not one per frame.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/platform/sdl/sdl_handles.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"

namespace engine {

class SdlImages : public ImageSizeProvider {
 public:
  // `assets_dir` empty: the assets folder of engine::files() at the time of each load.
  explicit SdlImages(std::string assets_dir = "");

  // A small number naming `path` in this cache (what TextureHandle slots hold); 0 for "".
  uint32_t id_of(std::string_view path);
  // The path behind an id; "" for 0 or an unknown id.
  const std::string& path_of(uint32_t id) const;
  // The decoded picture (RGBA32), loaded on first use; nullptr when it cannot be read.
  // Valid while this cache lives.
  SDL_Surface* get(uint32_t id);
  SDL_Surface* get(std::string_view path) { return get(id_of(path)); }

  // The full file path of `path` (see above); nullopt, logged, when a relative path is unsafe.
  std::optional<std::string> resolve(std::string_view path) const;

  /* ImageSizeProvider */
  std::optional<ImageSize> image_size(const std::string& path) override;

 private:
  struct Entry {
    std::string path;
    SurfacePtr surface;
    bool tried = false;
  };
  std::string assets_dir_;
  std::vector<Entry> entries_;  ///< id - 1 indexes this
  std::map<std::string, uint32_t, std::less<>> ids_;
};

class SdlTextures {
 public:
  // Both are weak: the renderer and the picture cache must outlive this object.
  SdlTextures(SDL_Renderer* renderer, SdlImages& images);

  // The texture a quad shows (a file or decoded pixels), or nullptr for none or an unreadable
  // picture. Fills the quad's texture slot to skip the path lookup next time. Valid until
  // end_frame() for pixels, while this object lives for files.
  SDL_Texture* get(const DrawImage& image);
  // The texture of a picture file, or nullptr when it cannot be read.
  SDL_Texture* get_file(uint32_t image_id);
  // A texture of decoded pixels, remade when the pixels at that address are a different image.
  SDL_Texture* get_pixels(const RgbaImage& image);
  // Frees the textures of decoded pixels that were not drawn since the last call.
  void end_frame();

  SDL_Renderer* renderer() const { return renderer_; }

 private:
  struct FileTexture {
    TexturePtr texture;
    bool tried = false;
  };
  struct PixelTexture {
    TexturePtr texture;
    const void* data = nullptr;  ///< with the size, tells a new image at a reused address apart
    int width = 0, height = 0;
    bool used = false;
  };
  SDL_Renderer* renderer_;
  SdlImages& images_;
  std::vector<FileTexture> files_;  ///< indexed by image id
  std::map<const RgbaImage*, PixelTexture> pixels_;
};

// A texture made from decoded pixels; nullptr (logged) on failure.
TexturePtr make_texture(SDL_Renderer* renderer, const RgbaImage& image);

}  // namespace engine
