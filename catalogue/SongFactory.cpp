/*
 * Makes Song records from two JSON forms and offers a quicker way to read the second one. Both
 * makers refuse a record by returning null, and replace a missing or mistyped value with a
 * fallback through the small readers below. readFlatServerRecord() works on the raw text with
 * simdjson and makes no Song: it fills four plain values or answers false. It must agree with
 * fromServerRecord() on each record it accepts, so a change to the keys or fallbacks of one
 * belongs in the other too.
 */
#include "catalogue/SongFactory.h"

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/GameStatic.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace {

constexpr const char* TAG = "SongFactory";

std::string textOr(const nlohmann::json& object, const char* key, const std::string& fallback) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}
float numberOr(const nlohmann::json& object, const char* key, float fallback) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return fallback;
  // A number past the float range would not convert; it is no time of any song either.
  const auto value = it->get<double>();
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value)
                                                                                       : fallback;
}
// The value is read as 64 bits and compared before narrowing, so 3000000000 gives the fallback
// instead of a wrapped number.
int integerOr(const nlohmann::json& object, const char* key, int fallback) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return fallback;
  const auto value = it->get<std::int64_t>();
  return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : fallback;
}
bool flagOr(const nlohmann::json& object, const char* key, bool fallback) {
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// The refused id is cut to 64 characters, so an oversized one cannot flood the log.
bool checkId(const std::string& id, const char* what) {
  if (engine::is_safe_id(id)) return true;
  engine::log_error(TAG, std::string(what) + ": refused song id \"" + id.substr(0, 64) +
                             "\" (only letters, digits, '_' and '-' are allowed)");
  return false;
}

}  // namespace

std::shared_ptr<Song> SongFactory::fromOnlineListEntry(const nlohmann::json& entry) {
  if (!entry.is_object()) {
    engine::log_error(TAG, "online song list: an entry is not an object; skipped");
    return nullptr;
  }
  const std::string id = textOr(entry, "youtube_id", "");
  if (!checkId(id, "online song list")) return nullptr;
  auto song = std::make_shared<Song>(id, "", textOr(entry, "songName", ""), textOr(entry, "singer", ""), false, true,
                                     flagOr(entry, "has_song_data", false), true);
  song->timeStart = numberOr(entry, "start_time", 0.0f);
  song->timeEnd = numberOr(entry, "end_time", 0.0f);
  song->costAds = integerOr(entry, "cost", 0);
  return song;
}

std::shared_ptr<Song> SongFactory::fromServerRecord(const std::string& id, const nlohmann::json& record) {
  // The id is checked before the record is looked at, so the log line below can print it whole.
  if (!checkId(id, "server song record")) return nullptr;
  if (!record.is_object()) {
    engine::log_error(TAG, "server song record of " + id + " is not an object; skipped");
    return nullptr;
  }
  return std::make_shared<Song>(id, id, textOr(record, "song_name", ""), textOr(record, "singer_name", ""),
                                GameStatic::isSongUnlock(id), flagOr(record, "is_online_song", false),
                                flagOr(record, "has_song_data", false), true);
}

bool SongFactory::readFlatServerRecord(std::string_view text, ServerFields& out) {
  // A stored record is a few hundred bytes; a longer one is left to the full reading's limits.
  constexpr std::size_t MAX_FLAT_BYTES = 64 * 1024;
  // The search is for the two characters, so an escaped backslash followed by u is turned away as
  // well; that costs the quick path, not the record.
  if (text.size() > MAX_FLAT_BYTES || text.find("\\u") != std::string_view::npos) return false;
  // Main thread only: one parser and one padded copy, reused record after record.
  static simdjson::dom::parser parser;
  static std::string padded;
  padded.assign(text);
  // simdjson may read up to SIMDJSON_PADDING bytes past the end of its input, so the copy carries
  // that room; the false passed to parse() tells it not to make another copy.
  padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
  simdjson::dom::element root;
  if (parser.parse(padded.data(), text.size(), false).get(root) != simdjson::SUCCESS) return false;
  simdjson::dom::object object;
  if (root.get_object().get(object) != simdjson::SUCCESS) return false;
  // Values gather here and are handed over only at the end, so a false answer leaves out as the
  // caller had it.
  ServerFields read;
  // In order, so a name written twice counts with its last value, as the JSON reader keeps it;
  // a value of another type counts as missing.
  for (const auto field : object) {
    const auto type = field.value.type();
    if (type == simdjson::dom::element_type::OBJECT || type == simdjson::dom::element_type::ARRAY) return false;
    const auto text_of = [&field](std::string& to) {
      std::string_view v;
      // Strings are copied because get_string() views point into the parser's storage, which the
      // next parse reuses. With song_name given as "A" and then as 5, the result is empty.
      to = field.value.get_string().get(v) == simdjson::SUCCESS ? std::string(v) : std::string();
    };
    const auto flag_of = [&field](bool& to) {
      bool v = false;
      to = field.value.get_bool().get(v) == simdjson::SUCCESS && v;
    };
    if (field.key == "song_name") text_of(read.songName);
    else if (field.key == "singer_name") text_of(read.singer);
    else if (field.key == "is_online_song") flag_of(read.isOnline);
    else if (field.key == "has_song_data") flag_of(read.hasSongData);
  }
  out = std::move(read);
  return true;
}
