/*
 * Turns a label's string into runs of one colour and weight and lays them out in a rectangle. A
 * single scanner decides what counts as a tag; parse_rich_text builds runs from its callbacks, and
 * for_each_rich_tag passes on only the tag positions. Text::runs() either parses the string or
 * wraps it whole, and the text, size and layout queries all start from it. layout_in() keeps its
 * last result in a mutable cache, so asking again with nothing changed skips parsing and
 * measuring.
 */
#include "engine/ui/text.h"

#include <cctype>
#include <optional>

namespace engine {
namespace {

// The casts matter: std::tolower is undefined for negative values other than EOF, which is what
// bytes above 0x7F become where char is signed.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA", optionally in double quotes.
std::optional<Color> parse_hex_color(std::string_view v) {
  // Quotes come off only as a pair; the size check keeps a single quote character from counting as
  // both ends.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.empty() || v[0] != '#') return std::nullopt;
  v.remove_prefix(1);
  if (v.size() != 6 && v.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0, 255.
  int channels[4] = {255, 255, 255, 255};
  for (size_t i = 0; i < v.size(); i += 2) {
    const int hi = hex_digit(v[i]), lo = hex_digit(v[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i / 2] = hi * 16 + lo;
  }
  return Color::rgba8(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

namespace {

enum class TagKind { BOLD_OPEN, BOLD_CLOSE, COLOR_OPEN, COLOR_CLOSE };

// The one reading of the tag subset: `on_tag(kind, colour, begin, end)` for each understood tag,
// `on_byte(index)` for every byte of plain text. Both the runs and the typewriter use it, so a tag
// is never drawn by one and typed by the other.
template <typename OnTag, typename OnByte>
void scan_rich_text(std::string_view text, OnTag on_tag, OnByte on_byte) {
  // A closing tag counts only while one of its kind is open. The two counts are independent, so
  // crossed tags such as "<b><color=#FF0000>x</b></color>" are all understood.
  int bold_depth = 0;
  int color_depth = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool understood = true;
        if (iequals(tag, "b")) {
          ++bold_depth;
          on_tag(TagKind::BOLD_OPEN, Color{}, i, close + 1);
        } else if (iequals(tag, "/b") && bold_depth > 0) {
          --bold_depth;
          on_tag(TagKind::BOLD_CLOSE, Color{}, i, close + 1);
        } else if (iequals(tag, "/color") && color_depth > 0) {
          --color_depth;
          on_tag(TagKind::COLOR_CLOSE, Color{}, i, close + 1);
        } else if (tag.size() > 6 && iequals(tag.substr(0, 6), "color=")) {
          if (auto c = parse_hex_color(tag.substr(6))) {
            // Counted only once the colour parses, so in "<color=red>x</color>" the closing tag
            // finds nothing open and stays as text too.
            ++color_depth;
            on_tag(TagKind::COLOR_OPEN, *c, i, close + 1);
          } else {
            understood = false;
          }
        } else {
          understood = false;
        }
        if (understood) {
          i = close + 1;
          continue;
        }
      }
    }
    // Only the '<' itself becomes text when its tag is rejected. In "a < b <b>x</b>" the first '<'
    // pairs with the '>' of "<b>" and fails, yet scanning resumes one byte later and still finds
    // the real tag.
    on_byte(i);
    ++i;
  }
}

}  // namespace

std::vector<TextRun> parse_rich_text(std::string_view text, const TextRun& base) {
  std::vector<TextRun> runs;
  std::vector<Color> colors;
  int bold_depth = 0;
  std::string pending;

  // The look at this point of the scan: the innermost open colour, or the base colour when none is
  // open. Bold tags only add weight, so a label with a bold base stays bold after "</b>".
  auto look = [&] {
    TextRun r;
    if (colors.empty()) {
      r.color = base.color;
    } else {
      r.color = colors.back();
      // The tag picks the hue; the label's own alpha still fades it, so a fading label fades whole.
      r.color.a *= base.color.a;
    }
    r.bold = base.bold || bold_depth > 0;
    return r;
  };
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun r = look();
    // Merging here makes tags without effect vanish: "a<b></b>c" gives the single run "ac".
    if (!runs.empty() && runs.back().color == r.color && runs.back().bold == r.bold) {
      runs.back().text += pending;
    } else {
      r.text = std::move(pending);
      runs.push_back(std::move(r));
    }
    // A moved-from string has an unspecified value, so it must be cleared before text is gathered
    // in it again.
    pending.clear();
  };

  scan_rich_text(
      text,
      [&](TagKind kind, Color color, size_t, size_t) {
        // The pending text belongs to the look before this tag, so it is written out before the
        // stack or depth changes.
        flush();
        switch (kind) {
          case TagKind::BOLD_OPEN:
            ++bold_depth;
            break;
          case TagKind::BOLD_CLOSE:
            --bold_depth;
            break;
          case TagKind::COLOR_OPEN:
            colors.push_back(color);
            break;
          case TagKind::COLOR_CLOSE:
            // The stack cannot be empty here: the scanner reports a colour close only for a colour
            // open it reported earlier.
            colors.pop_back();
            break;
        }
      },
      [&](size_t index) { pending += text[index]; });
  // Text after the last tag has no later tag to flush it.
  flush();
  return runs;
}

void for_each_rich_tag(std::string_view text, const std::function<void(std::size_t, std::size_t)>& on_tag) {
  scan_rich_text(
      text, [&](TagKind, Color, size_t begin, size_t end) { on_tag(begin, end); }, [](size_t) {});
}

std::vector<TextRun> Text::runs() const {
  TextRun base;
  base.color = color;
  base.bold = bold;
  if (rich_text) return parse_rich_text(text, base);
  if (text.empty()) return {};
  base.text = text;
  return {base};
}

std::string Text::plain_text() const {
  std::string out;
  for (const TextRun& r : runs()) out += r.text;
  return out;
}

Vec2 Text::preferred_size() const {
  TextLayoutOptions options;
  options.pixel_size = font_size;
  options.wrap = false;
  options.line_spacing = line_spacing;
  // The empty box does no harm: without wrapping, the size does not depend on the box.
  return layout_text(runs(), {}, options, text_measurer()).size;
}

}  // namespace engine

namespace engine {

const TextLayout& Text::layout_in(ScreenRect box, int pixel_size) const {
  TextMeasurer& measurer = text_measurer();
  Cache& c = cache_;
  // font_size is no part of the key because the caller's pixel_size takes its place. The measurer
  // is compared by address, so only registering a different object counts as a change.
  if (c.valid && c.text == text && c.color == color && c.bold == bold && c.rich_text == rich_text && c.wrap == wrap &&
      c.align == align && c.line_spacing == line_spacing && c.box == box && c.pixel_size == pixel_size &&
      c.measurer == &measurer)
    return c.layout;
  TextLayoutOptions options;
  options.pixel_size = pixel_size;
  options.align = align;
  options.wrap = wrap;
  options.line_spacing = line_spacing;
  c.layout = layout_text(runs(), box, options, measurer);
  c.valid = true;
  c.text = text;
  c.color = color;
  c.bold = bold;
  c.rich_text = rich_text;
  c.wrap = wrap;
  c.align = align;
  c.line_spacing = line_spacing;
  c.box = box;
  c.pixel_size = pixel_size;
  c.measurer = &measurer;
  return c.layout;
}

}  // namespace engine
