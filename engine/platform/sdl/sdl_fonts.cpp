#include "engine/platform/sdl/sdl_fonts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "fonts";
// Texts not drawn for this many frames lose their textures...
constexpr uint64_t KEEP_UNUSED_FRAMES = 120;
// ...and beyond this many textures, those not drawn this frame go at once.
constexpr size_t MAX_TEXT_TEXTURES = 2048;

}  // namespace

SdlFonts::SdlFonts(std::string regular_path, std::string bold_path) {
  paths_[0] = std::move(regular_path);
  paths_[1] = std::move(bold_path);
  // SDL_ttf counts its initialisations, so several font sets (tests, bench) can coexist.
  ttf_ok_ = TTF_Init() == 0;
  if (!ttf_ok_) log_error(TAG, std::string("TTF_Init failed: ") + TTF_GetError());
}

SdlFonts::~SdlFonts() {
  fonts_.clear();  // fonts close before the library does
  if (ttf_ok_) TTF_Quit();
}

TTF_Font* SdlFonts::font(int pixel_size, bool bold) {
  if (!ttf_ok_) return nullptr;
  const int size = std::clamp(pixel_size, 1, MAX_PIXEL_SIZE);
  auto key = std::pair{size, bold};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const int which = bold ? 1 : 0;
  if (failed_[which]) return nullptr;
  // At 72 dpi a point is a pixel, so the point size is the pixel size of the em.
  FontPtr opened(TTF_OpenFont(paths_[which].c_str(), size));
  if (!opened) {
    failed_[which] = true;
    log_error(TAG, "cannot open font " + paths_[which] + ": " + TTF_GetError() + "; text is not drawn");
    return nullptr;
  }
  TTF_Font* raw = opened.get();
  fonts_.emplace(key, std::move(opened));
  return raw;
}

bool SdlFonts::ready() { return font(14, false) && font(14, true); }

float SdlFonts::line_width(std::string_view utf8, int pixel_size, bool bold) {
  if (utf8.empty()) return 0;
  TTF_Font* f = font(pixel_size, bold);
  if (!f) return estimate_.line_width(utf8, pixel_size, bold);
  std::string text(utf8);  // SDL_ttf wants a terminated string
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return estimate_.line_width(utf8, pixel_size, bold);
  return static_cast<float>(w);
}

float SdlFonts::line_height(int pixel_size) {
  TTF_Font* f = font(pixel_size, false);
  if (!f) return estimate_.line_height(pixel_size);
  // The rendered surfaces are TTF_FontHeight tall, and runs are blitted by their top-left corner.
  return static_cast<float>(TTF_FontHeight(f));
}

SdlTextTextures::SdlTextTextures(SDL_Renderer* renderer, SdlFonts& fonts) : renderer_(renderer), fonts_(fonts) {}

const SdlTextTextures::Entry* SdlTextTextures::get(std::string_view utf8, int pixel_size, bool bold) {
  if (utf8.empty()) return nullptr;
  const int size = std::clamp(pixel_size, 1, SdlFonts::MAX_PIXEL_SIZE);
  key_.clear();
  key_ += bold ? 'b' : 'r';
  key_ += std::to_string(size);
  key_ += ':';
  key_ += utf8;
  if (auto it = entries_.find(key_); it != entries_.end()) {
    it->second.last_used = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  Entry entry;
  entry.last_used = frame_;
  if (TTF_Font* f = fonts_.font(size, bold)) {
    std::string text(utf8);
    // Rendered white once; every colour and fade is a texture modulation at draw time.
    SurfacePtr surface(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (surface) {
      entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      entry.width = surface->w;
      entry.height = surface->h;
      if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    }
    if (!entry.texture) log_error(TAG, std::string("cannot render text: ") + TTF_GetError());
  }
  // A failed run is remembered too (as no texture) so it is not retried and logged every frame.
  auto [it, inserted] = entries_.emplace(key_, std::move(entry));
  return it->second.texture ? &it->second : nullptr;
}

void SdlTextTextures::end_frame() {
  const bool crowded = entries_.size() > MAX_TEXT_TEXTURES;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const uint64_t idle = frame_ - it->second.last_used;
    if (idle > KEEP_UNUSED_FRAMES || (crowded && idle > 0)) it = entries_.erase(it);
    else ++it;
  }
  ++frame_;
}

}  // namespace engine
