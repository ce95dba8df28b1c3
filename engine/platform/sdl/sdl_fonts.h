#pragma once
// Fonts for drawing: SdlFonts opens DejaVu Sans (regular and bold) through SDL_ttf at each pixel
// size asked for and measures text with it; SdlTextTextures renders text runs into textures of
// one renderer and keeps them while they are drawn.
//
// DejaVu Sans covers the Vietnamese letters the game shows. When a font file cannot be opened
// the failure is logged once; text then measures by the font-free estimate and is not drawn.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/platform/sdl/sdl_handles.h"
#include "engine/ui/text_layout.h"

namespace engine {

class SdlFonts : public TextMeasurer {
 public:
  static constexpr const char* DEFAULT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* DEFAULT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr int MAX_PIXEL_SIZE = 512;  ///< larger sizes are drawn at this size

  SdlFonts(std::string regular_path = DEFAULT_REGULAR, std::string bold_path = DEFAULT_BOLD);
  ~SdlFonts() override;
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // The font at a pixel size (clamped to 1..MAX_PIXEL_SIZE), or nullptr when its file cannot be
  // opened. Valid while this object lives.
  TTF_Font* font(int pixel_size, bool bold);
  // True when both font files opened at some size.
  bool ready();

  /* TextMeasurer */
  float line_width(std::string_view utf8, int pixel_size, bool bold) override;
  float line_height(int pixel_size) override;

 private:
  bool ttf_ok_ = false;
  std::string paths_[2];
  bool failed_[2] = {false, false};  ///< a file that would not open is not tried again
  std::map<std::pair<int, bool>, FontPtr> fonts_;
  EstimateTextMeasurer estimate_;
};

class SdlTextTextures {
 public:
  // Both are weak: they must outlive this object.
  SdlTextTextures(SDL_Renderer* renderer, SdlFonts& fonts);

  struct Entry {
    TexturePtr texture;  ///< white text on transparent; tint with colour and alpha mods
    int width = 0;
    int height = 0;
    uint64_t last_used = 0;
  };
  // The texture of one run (one line, one weight), rendered on first use; nullptr for empty text
  // or when it cannot be rendered. Valid until the next end_frame().
  const Entry* get(std::string_view utf8, int pixel_size, bool bold);
  // Frees the textures of texts not drawn for a while, so changing texts (a score ticking up)
  // do not pile up.
  void end_frame();
  size_t size() const { return entries_.size(); }

 private:
  SDL_Renderer* renderer_;
  SdlFonts& fonts_;
  uint64_t frame_ = 1;
  std::unordered_map<std::string, Entry> entries_;
  std::string key_;  ///< reused lookup key, so a cached run costs no allocation
};

}  // namespace engine
