#pragma once
// Text measuring and line layout, shared by Text, the draw list and the text input's caret.
//
// FOR THE RENDERER: implement TextMeasurer with your fonts (regular and bold, DejaVu Sans) and
// register it with set_text_measurer(); until then a rough estimate is used. line_height() must
// be the height of the line box you blit for a run at that size, since runs are placed by their
// top-left corners.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/screen.h"

namespace engine {

/* MEASURING */
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Advance width in pixels of one line of UTF-8 text (no line breaks) at `pixel_size`.
  virtual float line_width(std::string_view utf8, int pixel_size, bool bold) = 0;
  // Height of one line box at `pixel_size`; lines stack by this.
  virtual float line_height(int pixel_size) = 0;
};

// A font-free guess: 0.55 em per code point (0.6 bold), lines of 1.17 em.
class EstimateTextMeasurer : public TextMeasurer {
 public:
  float line_width(std::string_view utf8, int pixel_size, bool bold) override;
  float line_height(int pixel_size) override;
};

// Registers the measurer (not owned; it must outlive its registration). nullptr: the estimate.
void set_text_measurer(TextMeasurer* measurer);
TextMeasurer& text_measurer();

/* RUNS */
// A stretch of text with one look; rich text parses into these.
struct TextRun {
  std::string text;
  Color color = Color::white();
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

// The nine ways to align text in its rectangle.
enum class TextAlign {
  UPPER_LEFT,
  UPPER_CENTER,
  UPPER_RIGHT,
  MIDDLE_LEFT,
  MIDDLE_CENTER,
  MIDDLE_RIGHT,
  LOWER_LEFT,
  LOWER_CENTER,
  LOWER_RIGHT,
};

/* LAYOUT */
struct PlacedRun {
  std::string text;
  Color color;
  bool bold = false;
  Vec2 position;  ///< top-left of the line box, screen pixels
  float width = 0;
  int line = 0;
};

struct TextLayoutOptions {
  int pixel_size = 14;
  TextAlign align = TextAlign::UPPER_LEFT;
  bool wrap = true;        ///< break lines at spaces to fit the box width
  float line_spacing = 1;  ///< multiple of the line height between line tops
};

struct TextLayout {
  std::vector<PlacedRun> runs;
  int line_count = 0;
  Vec2 size;  ///< width of the widest line, height of all lines, pixels
};

// Places runs in `box` (screen pixels, y down). "\n" breaks lines; with wrap, a word that does
// not fit moves to the next line (a word longer than the box stays whole and overflows).
TextLayout layout_text(const std::vector<TextRun>& runs, ScreenRect box, const TextLayoutOptions& options,
                       TextMeasurer& measurer);

/* UTF-8 */
// Byte offset of the code point before / after `offset` (clamped to the string).
size_t utf8_prev(std::string_view s, size_t offset);
size_t utf8_next(std::string_view s, size_t offset);
size_t utf8_length(std::string_view s);  ///< code points (malformed bytes count one each)

}  // namespace engine
