#include "engine/ui/text_tween.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {
namespace {

bool starts_code_point(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Spans of understood tags, in order; empty when rich text is off.
std::vector<std::pair<std::size_t, std::size_t>> tag_spans(std::string_view text, bool rich_text) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  if (rich_text) for_each_rich_tag(text, [&](std::size_t b, std::size_t e) { spans.emplace_back(b, e); });
  return spans;
}

}  // namespace

std::size_t typed_length(std::string_view text, bool rich_text) {
  const auto spans = tag_spans(text, rich_text);
  std::size_t count = 0, next_span = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (next_span < spans.size() && spans[next_span].first == i) {
      i = spans[next_span++].second;
      continue;
    }
    if (starts_code_point(text[i])) ++count;
    ++i;
  }
  return count;
}

std::string typed_prefix(std::string_view text, std::size_t count, bool rich_text) {
  const auto spans = tag_spans(text, rich_text);
  std::string out;
  std::size_t typed = 0, next_span = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (next_span < spans.size() && spans[next_span].first == i) {
      // A tag that opens after the last typed letter waits for that letter; one that closes
      // right after it is written, so the prefix reads as the finished text does.
      const bool closing = text[i + 1] == '/';
      if (typed >= count && !closing) break;
      out.append(text.substr(i, spans[next_span].second - i));
      i = spans[next_span++].second;
      continue;
    }
    if (starts_code_point(text[i])) {
      if (typed >= count) break;
      ++typed;
    }
    out += text[i];
    ++i;
  }
  return out;
}

Tween tween_text(Text* label, std::string to, float duration, bool rich_text) {
  if (!label) return {};
  label->text.clear();
  const std::size_t letters = typed_length(to, rich_text);
  const float total = static_cast<float>(letters);
  Handle<Text> weak(label);
  Tween t = tween_value(label, 0, total, duration, [weak, to = std::move(to), rich_text, letters](float shown) {
    Text* l = weak.get();
    if (!l) return;
    const auto count = static_cast<std::size_t>(std::floor(shown + 1e-4f));
    // The last step writes the text itself, trailing tags and all.
    l->text = count >= letters ? to : typed_prefix(to, count, rich_text);
  });
  t.set_ease(Ease::LINEAR);
  return t;
}

}  // namespace engine
