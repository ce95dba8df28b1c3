/*
 * Lays styled runs out as positioned lines and steps through UTF-8 by code point. layout_text()
 * splits the runs into words, spaces and newlines, fills lines with measured pieces, then places
 * each line by the alignment and joins neighbours of one look. Widths and heights come from the
 * measurer passed in; text_measurer() gives the registered one or a built-in estimate.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

namespace engine {
namespace {

TextMeasurer* g_measurer = nullptr;

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

enum class TokenKind { WORD, SPACE, NEWLINE };

// `run` is an index into the runs being laid out, where the colour and weight are looked up;
// `text` is empty for a newline.
struct Token {
  TokenKind kind;
  std::string text;
  size_t run;
};

// Tokens stop at run borders because each run is measured in its own weight. A bold "he" followed
// by a plain "llo" gives two WORD tokens, which layout_text keeps together as one word.
std::vector<Token> tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> out;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (c == '\n') {
        out.push_back({TokenKind::NEWLINE, {}, r});
        ++i;
        continue;
      }
      const bool space = c == ' ' || c == '\t';
      size_t j = i;
      while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
      // Takes the longest stretch of one kind: "a  b" gives "a", two spaces as one token, then
      // "b".
      out.push_back({space ? TokenKind::SPACE : TokenKind::WORD, s.substr(i, j - i), r});
      i = j;
    }
  }
  return out;
}

struct Piece {
  std::string text;
  size_t run;
  float width;
  bool space;
};

}  // namespace

// Ten code points at 20 px come to 110 px, or 120 px in bold.
float EstimateTextMeasurer::line_width(std::string_view utf8, int pixel_size, bool bold) {
  return static_cast<float>(utf8_length(utf8)) * static_cast<float>(pixel_size) * (bold ? 0.6f : 0.55f);
}

float EstimateTextMeasurer::line_height(int pixel_size) { return static_cast<float>(pixel_size) * 1.17f; }

void set_text_measurer(TextMeasurer* measurer) { g_measurer = measurer; }

TextMeasurer& text_measurer() {
  // A static object keeps one address for the whole run, so caches that compare measurers by
  // address see no change between calls.
  static EstimateTextMeasurer estimate;
  return g_measurer ? *g_measurer : estimate;
}

TextLayout layout_text(const std::vector<TextRun>& runs, ScreenRect box, const TextLayoutOptions& options,
                       TextMeasurer& measurer) {
  TextLayout result;
  const int px = std::max(1, options.pixel_size);
  // With no width to fit into, every word after the first would otherwise move to a line of its
  // own.
  const bool wrap = options.wrap && box.w > 0;
  auto measure = [&](const std::string& text, size_t run) { return measurer.line_width(text, px, runs[run].bold); };

  // Break into lines of pieces first; placing needs each line's width for the alignment.
  std::vector<std::vector<Piece>> lines(1);
  std::vector<float> widths(1, 0.0f);
  // Runs only at a wrap, so the spaces at the break do not shift a centred or right-aligned line.
  // Spaces before a "\n" or at the end of the text stay and count in the width.
  auto trim_trailing_spaces = [&] {
    auto& line = lines.back();
    while (!line.empty() && line.back().space) {
      widths.back() -= line.back().width;
      line.pop_back();
    }
  };
  const std::vector<Token> tokens = tokenize(runs);
  bool any_text = false;
  for (size_t i = 0; i < tokens.size();) {
    const Token& t = tokens[i];
    // A newline counts too: "\n" alone gives two lines and no runs.
    any_text = true;
    if (t.kind == TokenKind::NEWLINE) {
      lines.emplace_back();
      widths.push_back(0);
      ++i;
      continue;
    }
    if (t.kind == TokenKind::SPACE) {
      const float w = measure(t.text, t.run);
      lines.back().push_back({t.text, t.run, w, true});
      widths.back() += w;
      ++i;
      continue;
    }
    // A word may cross runs ("<b>he</b>llo"): gather every adjacent word piece.
    std::vector<Piece> word;
    float word_width = 0;
    while (i < tokens.size() && tokens[i].kind == TokenKind::WORD) {
      const float w = measure(tokens[i].text, tokens[i].run);
      word.push_back({tokens[i].text, tokens[i].run, w, false});
      word_width += w;
      ++i;
    }
    // A line holding only spaces does not wrap, so an indented word wider than the box stays there
    // instead of leaving a blank line above it.
    const bool line_has_word =
        std::any_of(lines.back().begin(), lines.back().end(), [](const Piece& p) { return !p.space; });
    // In a 100 px box, a line at 60 px plus a 50 px word makes 110 and wraps; a total of exactly
    // 100 still fits.
    if (wrap && line_has_word && widths.back() + word_width > box.w) {
      trim_trailing_spaces();
      lines.emplace_back();
      widths.push_back(0);
    }
    for (Piece& p : word) lines.back().push_back(std::move(p));
    widths.back() += word_width;
  }
  // Empty text has zero lines and zero size, not the height of one line.
  if (!any_text) return result;

  const float lh = measurer.line_height(px);
  const float step = lh * options.line_spacing;
  const int n = static_cast<int>(lines.size());
  // The last line adds its full height, not a step: three lines of 20 px at spacing 1.5 take 20 +
  // 2 * 30 = 80.
  const float total_h = lh + step * static_cast<float>(n - 1);
  float top = box.y;
  // Relies on the order of TextAlign, three columns to a row: MIDDLE_RIGHT is 5, so row 1 and
  // column 2.
  const int row = static_cast<int>(options.align) / 3, column = static_cast<int>(options.align) % 3;
  if (row == 1) top = box.y + (box.h - total_h) / 2;
  if (row == 2) top = box.y + box.h - total_h;

  float widest = 0;
  for (int li = 0; li < n; ++li) {
    // Subtracting trimmed widths can leave a rounding remainder just below zero.
    const float lw = std::max(0.0f, widths[li]);
    widest = std::max(widest, lw);
    float x = box.x;
    if (column == 1) x = box.x + (box.w - lw) / 2;
    if (column == 2) x = box.x + box.w - lw;
    const float y = top + step * static_cast<float>(li);
    // Neighbouring pieces of one look become one run: fewer draws, and the font kerns across them.
    const auto& line = lines[li];
    for (size_t p = 0; p < line.size();) {
      PlacedRun placed;
      placed.color = runs[line[p].run].color;
      placed.bold = runs[line[p].run].bold;
      placed.position = {x, y};
      placed.line = li;
      float w = 0;
      size_t q = p;
      while (q < line.size() && runs[line[q].run].color == placed.color && runs[line[q].run].bold == placed.bold) {
        placed.text += line[q].text;
        // Adds up the widths used for wrapping and alignment, so the placed runs fill exactly the
        // line width computed above.
        w += line[q].width;
        ++q;
      }
      placed.width = w;
      x += w;
      result.runs.push_back(std::move(placed));
      p = q;
    }
  }
  result.line_count = n;
  result.size = {widest, total_h};
  return result;
}

// In "aé", offset 3 steps back over one continuation byte and gives 1.
size_t utf8_prev(std::string_view s, size_t offset) {
  offset = std::min(offset, s.size());
  if (offset == 0) return 0;
  size_t i = offset - 1;
  // Step back over at most three continuation bytes, so a malformed run cannot walk far.
  for (int k = 0; k < 3 && i > 0 && is_continuation(static_cast<unsigned char>(s[i])); ++k) --i;
  return i;
}

size_t utf8_next(std::string_view s, size_t offset) {
  if (offset >= s.size()) return s.size();
  // Moves at least one byte even on malformed input, which the loop in utf8_length() needs in
  // order to end.
  size_t i = offset + 1;
  for (int k = 0; k < 3 && i < s.size() && is_continuation(static_cast<unsigned char>(s[i])); ++k) ++i;
  return i;
}

size_t utf8_length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i = utf8_next(s, i)) ++n;
  return n;
}

}  // namespace engine
