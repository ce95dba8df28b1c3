#pragma once
// The built-in catalogue asset: the SongData catalogue (core/SongData.h) loaded from our own JSON form,
// assets/catalogue/song_data.json:
//
//   { "songs": [ { "id": "tutorial", "songName": "…", "singer": "…", "week": 0, … }, … ] }
//
// Each song object may carry every field of Song by its name ("fileId", "speedMultipleEasy",
// "speedMultiple", "speedMultipleHard", "hasVocal", "week", "myCharacterIcon",
// "opCharacterIcon", "unlock", "isOnline", "hasSongData", "timeStart", "timeEnd", "costAds");
// a field left out keeps the default of Song(). Pictures are asset paths. The search keys are
// worked out on loading. Songs are kept in the order written.
//
// write() gives the same form back, every field written, so the asset can be made by a tool and
// compared with the shipped one as text.
#include <memory>
#include <string>
#include <string_view>

#include "core/Song.h"
#include "core/SongData.h"

class SongDataAsset {
 public:
  static constexpr const char* ASSET_PATH = "catalogue/song_data.json";

  // The catalogue read from the assets folder; null with a logged error when it cannot be read or
  // is not a catalogue. The shipped asset (ASSET_PATH) has a copy built into the game: when the
  // file cannot be used (missing, damaged, over its cap) that copy is served, with a logged error.
  static std::shared_ptr<SongData> load(std::string_view assetPath = ASSET_PATH);
  // The catalogue in text (source names it in log lines); null with a logged error when the text
  // is not a catalogue. A song without a safe id, or with an id seen before, is left out (logged).
  static std::shared_ptr<SongData> parse(std::string_view text, std::string_view source);
  // The catalogue in the asset's text form: every field of every song, in the order above, two
  // spaces of indent, a file id equal to the id written as "" (the same file names).
  static std::string write(const SongData& data);
};
