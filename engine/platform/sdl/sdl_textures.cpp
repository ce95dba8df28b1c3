#include "engine/platform/sdl/sdl_textures.h"

#include <SDL_image.h>

#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/render/rgba_image.h"

namespace engine {
namespace {

constexpr const char* TAG = "images";

// A picture file this large is far past anything drawn; it is refused before it is read.
constexpr std::size_t MAX_PICTURE_FILE_BYTES = std::size_t{32} << 20;

SurfacePtr load_rgba_surface(const std::string& file) {
  // Read through the capped reader (regular files only, never waiting on a FIFO), and the
  // size from the header checked before anything is decoded.
  const auto bytes = read_file_bytes(file, MAX_PICTURE_FILE_BYTES);
  if (!bytes) {
    log_error(TAG, "cannot load picture " + file + ": it is missing or not a picture file that can be read");
    return nullptr;
  }
  std::string too_big;
  if (const auto size = picture_header_size(*bytes);
      size && !picture_size_allowed(size->first, size->second, &too_big)) {
    log_error(TAG, "cannot load picture " + file + ": " + too_big);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SurfacePtr loaded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!loaded) {
    log_error(TAG, "cannot load picture " + file + ": " + IMG_GetError());
    return nullptr;
  }
  if (!picture_size_allowed(loaded->w, loaded->h, &too_big)) {
    log_error(TAG, "cannot load picture " + file + ": " + too_big);
    return nullptr;
  }
  // One byte layout for everything drawn, whatever the file held (palette, grey, 24-bit).
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) log_error(TAG, "cannot convert picture " + file + ": " + SDL_GetError());
  return rgba;
}

const std::string& empty_string() {
  static const std::string s;
  return s;
}

}  // namespace

/* SdlImages */

SdlImages::SdlImages(std::string assets_dir) : assets_dir_(std::move(assets_dir)) {}

std::optional<std::string> SdlImages::resolve(std::string_view path) const {
  if (path.empty()) return std::nullopt;
  if (path.front() == '/') return std::string(path);
  if (assets_dir_.empty()) return files().asset_path(path);
  return Files("", assets_dir_).asset_path(path);
}

uint32_t SdlImages::id_of(std::string_view path) {
  if (path.empty()) return 0;
  if (auto it = ids_.find(path); it != ids_.end()) return it->second;
  entries_.push_back(Entry{std::string(path), nullptr, false});
  auto id = static_cast<uint32_t>(entries_.size());
  ids_.emplace(std::string(path), id);
  return id;
}

const std::string& SdlImages::path_of(uint32_t id) const {
  if (id == 0 || id > entries_.size()) return empty_string();
  return entries_[id - 1].path;
}

SDL_Surface* SdlImages::get(uint32_t id) {
  if (id == 0 || id > entries_.size()) return nullptr;
  Entry& e = entries_[id - 1];
  if (!e.tried) {
    e.tried = true;
    if (auto file = resolve(e.path)) e.surface = load_rgba_surface(*file);
    else log_error(TAG, "picture path refused: " + e.path);
  }
  return e.surface.get();
}

std::optional<ImageSize> SdlImages::image_size(const std::string& path) {
  SDL_Surface* s = get(path);
  if (!s) return std::nullopt;
  return ImageSize{s->w, s->h};
}

/* SdlTextures */

TexturePtr make_texture(SDL_Renderer* renderer, const RgbaImage& image) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return nullptr;
  TexturePtr texture(
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height));
  if (!texture) {
    log_error(TAG, std::string("cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture.get(), nullptr, image.rgba.data(), image.width * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

SdlTextures::SdlTextures(SDL_Renderer* renderer, SdlImages& images) : renderer_(renderer), images_(images) {}

SDL_Texture* SdlTextures::get(const DrawImage& image) {
  switch (image.kind) {
    case DrawImage::Kind::NONE:
      return nullptr;
    case DrawImage::Kind::PIXELS:
      return image.pixels ? get_pixels(*image.pixels) : nullptr;
    case DrawImage::Kind::FILE:
      break;
  }
  if (!image.path || image.path->empty()) return nullptr;
  uint32_t id = image.texture ? image.texture->id : 0;
  // The slot may predate a change of the sprite's path: trust it only when the path still matches.
  if (id == 0 || images_.path_of(id) != *image.path) {
    id = images_.id_of(*image.path);
    if (image.texture) image.texture->id = id;
  }
  return get_file(id);
}

SDL_Texture* SdlTextures::get_file(uint32_t image_id) {
  if (image_id == 0) return nullptr;
  if (files_.size() < image_id) files_.resize(image_id);
  FileTexture& f = files_[image_id - 1];
  if (!f.tried) {
    f.tried = true;
    if (SDL_Surface* surface = images_.get(image_id)) {
      f.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
      if (f.texture) {
        SDL_SetTextureBlendMode(f.texture.get(), SDL_BLENDMODE_BLEND);
        // Pictures are drawn scaled (the canvas scaler, sprite sizes): filter them, in software too.
        SDL_SetTextureScaleMode(f.texture.get(), SDL_ScaleModeLinear);
      } else log_error(TAG, "cannot make a texture of " + images_.path_of(image_id) + ": " + SDL_GetError());
    }
  }
  return f.texture.get();
}

SDL_Texture* SdlTextures::get_pixels(const RgbaImage& image) {
  if (image.empty()) return nullptr;
  PixelTexture& p = pixels_[&image];
  if (!p.texture || p.data != image.rgba.data() || p.width != image.width || p.height != image.height) {
    p.texture = make_texture(renderer_, image);
    p.data = image.rgba.data();
    p.width = image.width;
    p.height = image.height;
  }
  p.used = true;
  return p.texture.get();
}

void SdlTextures::end_frame() {
  // Pixels are shared read-only and replaced, never edited, so a texture not drawn this frame
  // belongs to an image that may be gone; dropping it keeps memory bounded.
  for (auto it = pixels_.begin(); it != pixels_.end();) {
    if (!it->second.used) {
      it = pixels_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace engine
