/*
 * Turns the catalogue's JSON text into Song records and writes such records back out as text.
 * load() fetches the asset within the byte cap and hands it to parse(); when the shipped path
 * gives no catalogue, a text compiled into the program goes through the same parse(). There a bad
 * root refuses the whole text, a bad entry costs that entry, and a bad optional field costs that
 * field alone. write() lays the text out by hand, so equal catalogues give equal text.
 */
#include "catalogue/SongDataAsset.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "core/SafeJson.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace {

constexpr const char* TAG = "SongData";
// 4u << 20 is 4194304 bytes, used both as the read cap in load() and as the parser's limit.
constexpr JsonLimits ASSET_LIMITS{4u << 20, 8};

// The read helpers touch the field only when the key holds the right type, so a missing or
// mistyped value leaves what Song() put there.
void readText(const nlohmann::json& object, const char* key, std::string& field) {
  const auto it = object.find(key);
  if (it != object.end() && it->is_string()) field = it->get<std::string>();
}
void readFlag(const nlohmann::json& object, const char* key, bool& field) {
  const auto it = object.find(key);
  if (it != object.end() && it->is_boolean()) field = it->get<bool>();
}
// The range test comes before the cast because converting a double outside the float range is
// undefined: 1e39 is finite as a double but past about 3.4e38, so the field keeps its value.
void readNumber(const nlohmann::json& object, const char* key, float& field) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return;
  const auto value = it->get<double>();
  if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) field = static_cast<float>(value);
}
// A number written with a fraction, such as 3.0, is not an integer to the JSON library and is
// passed over, as is 3000000000, which lies above the int range.
void readInteger(const nlohmann::json& object, const char* key, int& field) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return;
  const auto value = it->get<std::int64_t>();
  if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
    field = static_cast<int>(value);
}
// A picture reference is an asset path; anything that could leave the assets folder is dropped.
void readPicture(const nlohmann::json& object, const char* key, std::string& field, std::string_view source) {
  std::string path;
  readText(object, key, path);
  // An empty path passes, so a missing picture sets the field to empty, while a refused path
  // leaves the field as it was.
  if (path.empty() || engine::is_safe_relative_path(path)) {
    field = path;
  } else {
    engine::log_error(TAG,
                      std::string(source) + ": picture \"" + path.substr(0, 128) + "\" is not an asset path; left out");
  }
}

}  // namespace

std::shared_ptr<SongData> SongDataAsset::load(std::string_view assetPath) {
  // Read no more than the parser would take, so a huge file costs no huge allocation.
  const auto text = engine::files().read_asset_text(assetPath, ASSET_LIMITS.maxBytes);
  std::shared_ptr<SongData> data = text ? parse(*text, assetPath) : nullptr;
  if (!text) engine::log_error(TAG, "cannot read the catalogue asset " + std::string(assetPath));
  if (data || assetPath != ASSET_PATH) return data;
  // Without the shipped catalogue the game would have no songs at all; the copy built into the
  // game keeps the built-in songs playable.
  engine::log_error(TAG, "the catalogue asset " + std::string(assetPath) + " cannot be used (see above, the cap is " +
                             std::to_string(ASSET_LIMITS.maxBytes) +
                             " bytes); the built-in songs are read from the copy built into the game");
  static constexpr std::string_view BUILT_IN_COPY =
#include "BuiltInCatalogue.inc"
      ;
  // The copy passes through the same checks as a file, so the caller gets null here too if it
  // fails them.
  return parse(BUILT_IN_COPY, "the built-in catalogue");
}

std::shared_ptr<SongData> SongDataAsset::parse(std::string_view text, std::string_view source) {
  const std::string where(source);
  const auto json = parseLimitedJson(text, TAG, where, ASSET_LIMITS);
  if (!json) return nullptr;
  const auto songs = json->is_object() ? json->find("songs") : json->end();
  // The object test stands first so that songs is dereferenced only when it points at a real
  // member; a root such as [1] stops here.
  if (!json->is_object() || songs == json->end() || !songs->is_array()) {
    engine::log_error(TAG, where + ": not a catalogue (no \"songs\" array)");
    return nullptr;
  }
  auto data = std::make_shared<SongData>();
  std::set<std::string> seen;
  for (const auto& entry : *songs) {
    if (!entry.is_object()) {
      engine::log_error(TAG, where + ": a song entry is not an object; left out");
      continue;
    }
    auto song = std::make_shared<Song>();
    readText(entry, "id", song->id);
    readText(entry, "fileId", song->fileId);
    // Ids and file ids name charts and audio files.
    if (!engine::is_safe_id(song->id) || (!song->fileId.empty() && !engine::is_safe_id(song->fileId))) {
      engine::log_error(TAG, where + ": song \"" + song->id.substr(0, 64) + "\" has no safe id or file id; left out");
      continue;
    }
    // The id is recorded after the check above, so an entry refused there does not block a later
    // good entry with the same id.
    if (!seen.insert(song->id).second) {
      engine::log_error(TAG, where + ": song \"" + song->id + "\" is listed twice; the later one is left out");
      continue;
    }
    // From here on nothing drops the song: a week written as the text "3" just leaves week at its
    // default.
    readText(entry, "songName", song->songName);
    readText(entry, "singer", song->singer);
    readNumber(entry, "speedMultipleEasy", song->speedMultipleEasy);
    readNumber(entry, "speedMultiple", song->speedMultiple);
    readNumber(entry, "speedMultipleHard", song->speedMultipleHard);
    readFlag(entry, "hasVocal", song->hasVocal);
    readInteger(entry, "week", song->week);
    readPicture(entry, "myCharacterIcon", song->myCharacterIcon, where);
    readPicture(entry, "opCharacterIcon", song->opCharacterIcon, where);
    readFlag(entry, "unlock", song->unlock);
    readFlag(entry, "isOnline", song->IsOnline);
    readFlag(entry, "hasSongData", song->hasSongData);
    readNumber(entry, "timeStart", song->timeStart);
    readNumber(entry, "timeEnd", song->timeEnd);
    readInteger(entry, "costAds", song->costAds);
    song->refreshSearchNames();
    data->listSong.push_back(std::move(song));
  }
  return data;
}

namespace {

// dump() adds the quotes and escapes; it throws on text that is not valid UTF-8, so names must be
// valid.
std::string jsonText(const std::string& text) { return nlohmann::json(text).dump(); }

// The shortest text that reads back as the same float; speeds keep a ".0" so they read as the
// factors they are.
std::string number(float value, bool keepPoint) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text = ec == std::errc() ? std::string(buffer, end) : "0";
  // With keepPoint, 1 becomes 1.0 and 0.8 stays; a text with an exponent is left alone, since
  // 1e+10.0 would not be JSON.
  if (keepPoint && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

const char* flag(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string SongDataAsset::write(const SongData& data) {
  std::string out = "{\n  \"songs\": [";
  bool first = true;
  for (const auto& song : data.listSong) {
    if (!song) continue;
    // The separator goes before each song, not after it, so a skipped null entry leaves no stray
    // comma.
    out += first ? "\n" : ",\n";
    first = false;
    const std::string fileId = song->fileId == song->id ? "" : song->fileId;
    const std::pair<const char*, std::string> fields[] = {
        {"id", jsonText(song->id)},
        {"fileId", jsonText(fileId)},
        {"songName", jsonText(song->songName)},
        {"singer", jsonText(song->singer)},
        {"week", std::to_string(song->week)},
        {"speedMultipleEasy", number(song->speedMultipleEasy, true)},
        {"speedMultiple", number(song->speedMultiple, true)},
        {"speedMultipleHard", number(song->speedMultipleHard, true)},
        {"hasVocal", flag(song->hasVocal)},
        {"hasSongData", flag(song->hasSongData)},
        {"unlock", flag(song->unlock)},
        {"isOnline", flag(song->IsOnline)},
        {"timeStart", number(song->timeStart, false)},
        {"timeEnd", number(song->timeEnd, false)},
        {"costAds", std::to_string(song->costAds)},
        {"myCharacterIcon", jsonText(song->myCharacterIcon)},
        {"opCharacterIcon", jsonText(song->opCharacterIcon)},
    };
    out += "    {\n";
    for (size_t k = 0; k < std::size(fields); ++k) {
      out += std::string("      \"") + fields[k].first + "\": " + fields[k].second;
      out += k + 1 < std::size(fields) ? ",\n" : "\n";
    }
    out += "    }";
  }
  // first is still true when no song was written, and the array then closes on its opening line.
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}
