/*
 * Loads a JSON melody from the game's assets and hands out its note groups in turn, starting over
 * after the last. noteGroupIndex keeps the position between calls, and a failed load leaves no
 * groups, so later requests get an empty array.
 */
#include "audio/BGMusic.h"

#include "core/SafeJson.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace {
constexpr const char* TAG = "BGMusic";
}

void BGMusic::on_start() {
  noteGroupIndex = 0;
  LoadNotes();
}

bool BGMusic::LoadNotes() {
  // Emptied first, so a failed return below never leaves an earlier melody in place.
  noteGroups = nlohmann::json::array();
  // Shipped as a text asset; the extension is optional so the file may keep its ".json".
  std::optional<std::string> text;
  // With both files present, the ".json" one wins.
  for (const char* name : {"bg_music_data.json", "bg_music_data"}) {
    if (engine::files().asset_exists(name)) {
      text = engine::files().read_asset_text(name);
      break;
    }
  }
  if (!text) {
    engine::log_error(TAG, std::string("the menu melody ") + DATA_FILE + " is missing from the game's assets");
    return false;
  }
  auto parsed = parseLimitedJson(*text, TAG, DATA_FILE, JsonLimits{4u << 20, 16});
  if (!parsed) return false;
  if (!parsed->is_object() || !parsed->contains("notes") || !(*parsed)["notes"].is_array()) {
    engine::log_error(TAG, std::string("the menu melody ") + DATA_FILE + " has no \"notes\" array");
    return false;
  }
  noteGroups = std::move((*parsed)["notes"]);
  return true;
}

nlohmann::json BGMusic::getNextNotes() {
  if (noteGroups.empty()) return nlohmann::json::array();
  // Wraps before reading: with 3 groups, the fourth call finds index 3 and returns group 0.
  if (noteGroupIndex < 0 || static_cast<size_t>(noteGroupIndex) >= noteGroups.size()) noteGroupIndex = 0;
  const nlohmann::json& group = noteGroups[static_cast<size_t>(noteGroupIndex)];
  ++noteGroupIndex;
  // A group that is not an array still uses up its turn.
  return group.is_array() ? group : nlohmann::json::array();
}

void BGMusic::playNextNote() {
  const nlohmann::json group = getNextNotes();
  for (const nlohmann::json& note : group) {
    if (!note.is_object()) continue;
    // Read as the file defines them; how a note id would sound is not settled, so nothing plays.
    const auto id = note.find("note_id");
    const auto len = note.find("length");
    // Type checked first, since get<int>() throws on a string.
    const int noteId = (id != note.end() && id->is_number()) ? id->get<int>() : 0;
    const float length = (len != note.end() && len->is_number()) ? len->get<float>() : 0.0f;
    (void)noteId;
    (void)length;
  }
}
