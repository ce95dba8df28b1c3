#pragma once
// Text: a label drawn in its node's rectangle.
//
// FOR THE RENDERER: build_draw_list() lays each Text out into DrawText runs with the registered
// TextMeasurer; you draw the runs.
//
// `font_size` is in canvas units (it scales with the canvas). With rich_text on, a small tag set
// is understood: <color=#RRGGBB>..</color>, <color=#RRGGBBAA>..</color> and <b>..</b>, nested
// as you like; anything else that looks like a tag (an unknown name, a bad colour, a closing tag
// with nothing open) stays as plain text, and tags left open run to the end.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;    ///< UTF-8
  int font_size = 14;  ///< canvas units
  bool bold = false;   ///< the whole text
  TextAlign align = TextAlign::UPPER_LEFT;
  bool rich_text = true;
  bool wrap = true;
  float line_spacing = 1;

  // The text as runs (tags parsed when rich_text is on), starting from this text's colour and weight.
  std::vector<TextRun> runs() const;
  // The text without its tags.
  std::string plain_text() const;
  // Size of the text laid out without wrapping, in canvas units.
  Vec2 preferred_size() const;
  // The text laid out in `box` (screen pixels) at `pixel_size` with the registered measurer.
  // Cached until the text, its look, the box or the measurer change; valid until the next call.
  const TextLayout& layout_in(ScreenRect box, int pixel_size) const;

 private:
  struct Cache {
    bool valid = false;
    std::string text;
    Color color;
    bool bold = false, rich_text = true, wrap = true;
    TextAlign align = TextAlign::UPPER_LEFT;
    float line_spacing = 1;
    ScreenRect box;
    int pixel_size = 0;
    const TextMeasurer* measurer = nullptr;
    TextLayout layout;
  };
  mutable Cache cache_;
};

// Parses the tag subset above; `base` gives the colour and weight outside any tag. Adjacent
// runs of the same look are merged; empty runs are dropped.
std::vector<TextRun> parse_rich_text(std::string_view text, const TextRun& base);

// Where parse_rich_text reads a tag: for each understood tag at [begin, end) of `text`, in order,
// `on_tag(begin, end)` runs; everything else is text. Tags that only count in context (a closing
// tag with something open) are judged the same way parse_rich_text judges them.
void for_each_rich_tag(std::string_view text, const std::function<void(std::size_t, std::size_t)>& on_tag);

}  // namespace engine
