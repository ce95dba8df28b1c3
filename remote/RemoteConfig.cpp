/*
 * Fetches the text for each remote key, parses it strictly and writes accepted values straight
 * into the game's constants. The text comes from the service once it is ready and from the stored
 * settings before that, and a delivered text is stored on the way through. LoadNewConfig runs at
 * creation and once more from on_update when the service is ready, so the second pass starts from
 * the values the first one left. A refused value leaves its field alone.
 */
#include "remote/RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>
#include <variant>

#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace {

constexpr const char* TAG = "RemoteConfig";
// A longer key is only logged as an error; the lookup still goes ahead.
constexpr std::size_t MAX_KEY_LENGTH = 12;

std::shared_ptr<engine::RemoteConfigService>& service_slot() {
  // Built on first use, so a caller running during static initialisation still finds it
  // constructed.
  static std::shared_ptr<engine::RemoteConfigService> service;
  return service;
}

// Returns a view into the caller's text, which must outlive the result.
std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// from_chars takes "-" but not "+"; a leading "+" followed by another sign is not a number.
std::string_view without_plus(std::string_view s) {
  // "+5" becomes "5"; "+-5" and a lone "+" stay as they are and fail in from_chars.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

std::string float_text(float value) {
  char buf[32];
  // to_chars writes the shortest text that reads back as the same float, which fits well within 32
  // characters.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// A number written whole that the type cannot hold (a typo on the server, usually): it is
// dropped like any other unusable text, but said, since it looks like a value.
template <class T>
bool out_of_range(std::string_view text) {
  const std::string_view s = without_plus(trim(text));
  T value{};
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end test asks for the whole text: for an int, "99999999999" counts and "99999999999x" does
  // not.
  return !s.empty() && r.ec == std::errc::result_out_of_range && r.ptr == s.data() + s.size();
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "inf", "nan" and their kin: the float parse reads them as numbers, the game cannot use them.
bool names_non_finite(std::string_view text) {
  const std::string_view s = without_plus(trim(text));
  float value = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // An overflow such as "1e50" sets an error code and is left to out_of_range; only a spelled-out
  // infinity or NaN passes here.
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && !std::isfinite(value);
}

std::string range_text(const GameConstants::RemoteEntry& entry) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g to %g", entry.min, entry.max);
  return buf;
}

template <class T>
std::string value_text(T value) {
  if constexpr (std::is_same_v<T, float>) return float_text(value);
  else return std::to_string(value);
}

// A number entry: the key's text when it is a number of the entry's kind inside the entry's
// range. A text that is no number of that kind keeps the entry silently, as it always has; a
// number outside the range (or one the type cannot hold, an infinity, a NaN, a float too small
// to be held exactly) is said, with the key, since a server meant it as a value.
template <class T>
void apply_number(const GameConstants::RemoteEntry& entry, T* field) {
  const std::string key = entry.key;
  const std::string text = RemoteConfig::GetRemoteString(key);
  std::optional<T> value;
  // Separates silence from a warning: for a float, "abc" leaves this false, while "1e50" sets it
  // although value stays empty.
  bool number = false;
  if constexpr (std::is_same_v<T, float>) {
    value = RemoteConfig::ParseFloat(text);
    number = value || out_of_range<float>(text) || names_non_finite(text);
  } else {
    value = RemoteConfig::ParseInt(text);
    number = value || out_of_range<int>(text);
  }
  if (!number) return;
  // An int converts to double exactly, so it is compared without rounding; both limits are
  // themselves allowed.
  bool playable = value && static_cast<double>(*value) >= entry.min && static_cast<double>(*value) <= entry.max;
  if constexpr (std::is_same_v<T, float>)
    if (value && std::fpclassify(*value) == FP_SUBNORMAL) playable = false;
  if (!playable) {
    engine::log_warning(TAG, "the value of " + key + " is out of range: " + engine::quote_for_log(text) +
                                 "; a round plays with " + range_text(entry) + ", keeping " + value_text(*field));
    return;
  }
  if constexpr (std::is_same_v<T, float>) engine::log_info(TAG, key + " = " + float_text(*value));
  *field = *value;
}

}  // namespace

void RemoteConfig::SetService(std::shared_ptr<engine::RemoteConfigService> service) {
  service_slot() = std::move(service);
}

engine::RemoteConfigService& RemoteConfig::Service() {
  // The fallback lives until the program ends, but a set service can be freed by the next
  // SetService, so don't keep the returned reference across one.
  static engine::LocalRemoteConfig local;
  return service_slot() ? *service_slot() : local;
}

/* PARSING */

std::optional<int> RemoteConfig::ParseInt(std::string_view text) {
  const std::string_view s = without_plus(trim(text));
  if (s.empty()) return std::nullopt;
  int value = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  // from_chars stops at the first character it can't use, so "2.5" reads as 2 and is refused for
  // the text left over.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<float> RemoteConfig::ParseFloat(std::string_view text) {
  const std::string_view s = without_plus(trim(text));
  if (s.empty()) return std::nullopt;
  float value = 0;
  // The general format takes "2.5" and "1e3" but not hexadecimal: "0x10" stops after the 0 and is
  // refused.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<engine::Color> RemoteConfig::ParseColor(std::string_view text) {
  struct Named {
    const char* name;
    engine::Color color;
  };
  static const Named NAMES[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},   {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},   {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"clear", {0, 0, 0, 0}},
  };
  if (text.empty()) return std::nullopt;
  // Names match exactly, with no trimming or case folding, so "Red" and " red" give nothing.
  if (text.front() != '#') {
    for (const Named& n : NAMES)
      if (text == n.name) return n.color;
    return std::nullopt;
  }
  const std::string_view hex = text.substr(1);
  std::vector<int> digits;
  for (char c : hex) {
    const int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    digits.push_back(d);
  }
  // Alpha stays 1 when the text has three or six digits.
  float ch[4] = {0, 0, 0, 1};
  if (digits.size() == 3 || digits.size() == 4) {
    // Times 17 repeats the digit: 8 gives 136, the same as "88", and f gives 255.
    for (std::size_t i = 0; i < digits.size(); ++i) ch[i] = static_cast<float>(digits[i] * 17) / 255.0f;
  } else if (digits.size() == 6 || digits.size() == 8) {
    // Two digits make one channel: "80" is 8 * 16 + 0 = 128, about 0.502 after the division.
    for (std::size_t i = 0; i < digits.size() / 2; ++i)
      ch[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
  } else {
    return std::nullopt;
  }
  return engine::Color{ch[0], ch[1], ch[2], ch[3]};
}

/* LOADING */

std::string RemoteConfig::GetRemoteString(const std::string& key) {
  if (key.size() > MAX_KEY_LENGTH) engine::log_error(TAG, "ERROR : KEY IS NOT ALLOW THAN 12");
  if (runsInEditor) {
    // The shorter list sets the bound; a key not listed falls through to the usual lookup.
    for (std::size_t i = 0; i < editorKeys.size() && i < editorValues.size(); ++i)
      if (editorKeys[i] == key) return editorValues[i];
  }
  const std::string stored = GamePrefs().get_string(key, "");
  engine::RemoteConfigService& service = Service();
  if (!service.is_ready()) return stored;
  std::string delivered = service.get_value(key, "");
  // Stored before any parsing or range check, so a text refused now is still what a later start
  // reads until another is delivered.
  GamePrefs().set_string(key, delivered);
  return delivered;
}

int RemoteConfig::GetRemoteInt(const std::string& key, int defaultValue) {
  const std::string text = GetRemoteString(key);
  const auto value = ParseInt(text);
  // Empty text is no number, so the default comes back without a warning.
  if (!value && out_of_range<int>(text))
    engine::log_warning(TAG, "the value of " + key + " is out of range: " + engine::quote_for_log(text) + "; keeping " +
                                 std::to_string(defaultValue));
  return value.value_or(defaultValue);
}

float RemoteConfig::GetRemoteFloat(const std::string& key, float defaultValue) {
  const std::string text = GetRemoteString(key);
  const auto value = ParseFloat(text);
  if (!value && (out_of_range<float>(text) || names_non_finite(text)))
    engine::log_warning(TAG, "the value of " + key + " is out of range: " + engine::quote_for_log(text) + "; keeping " +
                                 float_text(defaultValue));
  if (!value) return defaultValue;
  engine::log_info(TAG, key + " = " + float_text(*value));
  return *value;
}

engine::Color RemoteConfig::GetRemoteColor(const std::string& key, engine::Color defaultValue) {
  return ParseColor(GetRemoteString(key)).value_or(defaultValue);
}

void RemoteConfig::LoadNewConfig() {
  for (const GameConstants::RemoteEntry& entry : GameConstants::remoteEntries()) {
    const std::string key = entry.key;
    // The variant holds a pointer to the constant and get_if returns a pointer to that pointer, so
    // one dereference gives the field to write.
    if (int* const* i = std::get_if<int*>(&entry.field)) {
      apply_number(entry, *i);
    } else if (float* const* f = std::get_if<float*>(&entry.field)) {
      apply_number(entry, *f);
    } else if (engine::Color* const* c = std::get_if<engine::Color*>(&entry.field)) {
      **c = GetRemoteColor(key, **c);
    }
  }
}

/* LIFECYCLE */

void RemoteConfig::on_create() {
  // The handle is weak, so once the first one is gone the next created can take its place.
  // Returning here skips the load for a duplicate.
  if (instance && instance.get() != this) {
    engine::destroy(node());
    return;
  }
  instance = engine::Handle<RemoteConfig>(this);
  node()->keep_across_loads();
  LoadNewConfig();
}

void RemoteConfig::on_update() {
  if (isRemoteLoaded || !Service().is_ready()) return;
  isRemoteLoaded = true;
  LoadNewConfig();
}
