#pragma once
// BGMusic: the menu note melody. Holds a melody as note groups read from the game's data file
// "bg_music_data" and hands the groups out one at a time, in file order, starting again from
// the first after the last. Part of the older sound path: GameSounds asks it for the next group
// on each button click. The position lives in memory only; each start begins at group 0.
//
// The file is one JSON object whose "notes" is an array of groups; a group is an array of note
// objects with "note_id" (integer) and "length" (number). A missing or broken file is logged
// and leaves the melody empty: every group handed out is then an empty array.
#include <nlohmann/json.hpp>

#include "engine/scene/component.h"

class BGMusic : public engine::Component {
 public:
  static constexpr const char* DATA_FILE = "bg_music_data";  ///< asset name, without extension

  int noteGroupIndex = 0;                               ///< index of the next group to hand out
  nlohmann::json noteGroups = nlohmann::json::array();  ///< the file's groups

  /* MELODY */
  // The next group (an array of note objects); an empty array when the melody is empty.
  nlohmann::json getNextNotes();
  // Takes the next group and reads its notes; it sounds nothing (no note has a sound yet).
  void playNextNote();
  // Reads the melody file again into noteGroups; false (logged) when it is missing or broken.
  bool LoadNotes();

 protected:
  void on_start() override;
};
