#pragma once
// The note file's fourteen short-key replacements done one after the other, the plain way: the
// reference that the loader's one-pass expansion must match (unit tests and the fuzz target).
#include <string>
#include <utility>
#include <vector>

inline std::string expand_in_order(std::string text) {
  static const std::vector<std::pair<std::string, std::string>> steps = {
      {"a1", "singer"},        {"b1", "start_time"}, {"c1", "min_length"}, {"d1", "max_length"}, {"e1", "num_note"},
      {"f1", "playerSection"}, {"g1", "track_1"},    {"h1", "note_id"},    {"i1", "sub_size_y"}, {"k1", "size_y"},
      {"l1", "extra_notes"},   {"n1", "length"},     {"o1", "notes"},      {"p1", "num"}};
  for (const auto& [from, to] : steps) {
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size())
      out += text.substr(pos, hit - pos) + to;
    text = out + text.substr(pos);
  }
  return text;
}
