#pragma once
// How LevelData reads the keys of a note file, on either of its two parsers: nlohmann-json's tree
// and simdjson's elements. A key reads the same on both (a number written as text is a number, a
// value past what its type holds reads 0, a key written twice counts with its last value), and
// the two readings stand side by side here so that they can be checked against each other. Not
// for other code: only the chart's loader (LevelData.cpp) reads through these.
#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace level_data_keys {

using nlohmann::json;

/* VALUE READING */

inline const json* child(const json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// A number written as text reads like the number, in the C locale, surrounded by blanks or not.
inline bool parse_number_text(const std::string& text, double* out) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\n' || text[b] == '\r')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\n' || text[e - 1] == '\r')) --e;
  if (b < e && text[b] == '+') ++b;
  if (b == e) return false;
  const char* first = text.data() + b;
  const char* last = text.data() + e;
  const auto [end, ec] = std::from_chars(first, last, *out, std::chars_format::general);
  return ec == std::errc() && end == last;
}

// The value as a double: numbers, and numbers written as text; nothing else is a number.
inline bool number_of(const json* v, double* out) {
  if (!v) return false;
  switch (v->type()) {
    case json::value_t::number_integer:
      *out = static_cast<double>(v->get<std::int64_t>());
      return true;
    case json::value_t::number_unsigned:
      *out = static_cast<double>(v->get<std::uint64_t>());
      return true;
    case json::value_t::number_float:
      *out = v->get<double>();
      return true;
    case json::value_t::string:
      return parse_number_text(v->get_ref<const std::string&>(), out);
    default:
      return false;
  }
}

// An int key: truncated toward zero; absent, not a number, or past what an int holds reads 0.
inline int read_int(const json& object, const char* name) {
  const json* v = child(object, name);
  if (v && v->is_number_integer()) {
    // Whole numbers are taken exactly, without a trip through double.
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : 0;
    }
    const auto s = v->get<std::int64_t>();
    return (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max()) ? static_cast<int>(s) : 0;
  }
  double d = 0;
  if (!number_of(v, &d) || !std::isfinite(d)) return 0;
  d = std::trunc(d);
  if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
      d > static_cast<double>(std::numeric_limits<int>::max()))
    return 0;
  return static_cast<int>(d);
}

// A float key, in single precision; absent, not a number, or past what a float holds reads 0.
inline float read_float(const json& object, const char* name) {
  double d = 0;
  if (!number_of(child(object, name), &d)) return 0;
  const auto f = static_cast<float>(d);
  return std::isfinite(f) ? f : 0.0f;
}

inline bool read_bool(const json& object, const char* name) {
  const json* v = child(object, name);
  return v && v->is_boolean() && v->get<bool>();
}

// A text key: the text itself, or the value as written for a number or a bool; "" when absent.
inline std::string read_text(const json& object, const char* name) {
  const json* v = child(object, name);
  if (!v || v->is_null()) return "";
  if (v->is_string()) return v->get<std::string>();
  return v->dump();
}

/* ON SIMDJSON'S ELEMENTS */

// The same readings as above, on simdjson's elements. A key written twice counts with its last
// value, as with the tree above; absent keys stay null.
using simdjson::dom::element;
using simdjson::dom::element_type;

inline json to_json(element e) {
  switch (e.type()) {
    case element_type::INT64:
      return json(int64_t(e));
    case element_type::UINT64:
      return json(uint64_t(e));
    case element_type::DOUBLE:
      return json(double(e));
    case element_type::STRING:
      return json(std::string(std::string_view(e)));
    case element_type::BOOL:
      return json(bool(e));
    case element_type::NULL_VALUE:
      return json();
    case element_type::ARRAY: {
      json out = json::array();
      for (element item : simdjson::dom::array(e)) out.push_back(to_json(item));
      return out;
    }
    case element_type::OBJECT: {
      json out = json::object();
      for (auto field : simdjson::dom::object(e)) out[std::string(field.key)] = to_json(field.value);
      return out;
    }
  }
  return json();
}

// Keys differ mostly in length: look at that first. Our key names are at most 16 bytes, and
// two loads that may overlap compare those whole without a call to memcmp.
inline bool same(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  auto equal_at = [&](size_t at, auto word) {
    decltype(word) x, y;
    std::memcpy(&x, a.data() + at, sizeof x);
    std::memcpy(&y, b.data() + at, sizeof y);
    return x == y;
  };
  if (n >= 8 && n <= 16) return equal_at(0, std::uint64_t{}) && equal_at(n - 8, std::uint64_t{});
  if (n >= 4 && n < 8) return equal_at(0, std::uint32_t{}) && equal_at(n - 4, std::uint32_t{});
  return a == b;
}

// Finds up to N named keys of an object in one pass over its fields.
template <size_t N>
struct Fields {
  const std::string_view (&names)[N];
  element found[N];
  bool has[N] = {};
  Fields(const std::string_view (&n)[N], simdjson::dom::object object) : names(n) {
    for (auto field : object)
      for (size_t i = 0; i < N; ++i)
        if (same(field.key, names[i])) {
          found[i] = field.value;
          has[i] = true;
          break;
        }
  }
  const element* get(size_t i) const { return has[i] ? &found[i] : nullptr; }
};

inline bool fast_number_of(const element* v, double* out) {
  if (!v) return false;
  switch (v->type()) {
    case element_type::INT64:
      *out = static_cast<double>(int64_t(*v));
      return true;
    case element_type::UINT64:
      *out = static_cast<double>(uint64_t(*v));
      return true;
    case element_type::DOUBLE:
      *out = double(*v);
      return true;
    case element_type::STRING:
      return parse_number_text(std::string(std::string_view(*v)), out);
    default:
      return false;
  }
}

inline int fast_int(const element* v) {
  if (v && v->type() == element_type::INT64) {
    const int64_t s = int64_t(*v);
    return (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max()) ? static_cast<int>(s) : 0;
  }
  if (v && v->type() == element_type::UINT64) {
    const uint64_t u = uint64_t(*v);
    return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : 0;
  }
  double d = 0;
  if (!fast_number_of(v, &d) || !std::isfinite(d)) return 0;
  d = std::trunc(d);
  if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
      d > static_cast<double>(std::numeric_limits<int>::max()))
    return 0;
  return static_cast<int>(d);
}

inline float fast_float(const element* v) {
  double d = 0;
  if (!fast_number_of(v, &d)) return 0;
  const auto f = static_cast<float>(d);
  return std::isfinite(f) ? f : 0.0f;
}

inline bool fast_bool(const element* v) { return v && v->type() == element_type::BOOL && bool(*v); }

inline std::string fast_text(const element* v) {
  if (!v || v->type() == element_type::NULL_VALUE) return "";
  if (v->type() == element_type::STRING) return std::string(std::string_view(*v));
  return to_json(*v).dump();
}

inline constexpr std::string_view NOTE_KEYS[] = {"note_id", "vol", "start_time", "length", "offset_time", "sub_size_y"};
inline constexpr std::string_view SECTION_KEYS[] = {"notes",         "extra_notes", "num",    "note_id",
                                                    "playerSection", "length",      "size_y", "start_time"};
inline constexpr std::string_view SEGMENT_KEYS[] = {"start_time",  "end_time",     "speed",
                                                    "offset_time", "segment_name", "notes"};
inline constexpr std::string_view ROOT_KEYS[] = {"min_length",   "max_length",   "songName",     "singer",
                                                 "num_note",     "bpm",          "speed_offset", "score_star_1",
                                                 "score_star_2", "score_star_3", "track_1"};

}  // namespace level_data_keys
