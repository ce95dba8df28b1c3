// The authoring side of the song list: rebuilding the built-in catalogue from the charts.
#include <string>

#include "chart/LevelData.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "menus/ListSongController.h"

bool ListSongController::UpdateNewSongData(SongData& data) {
  data.clearSongs();
  bool complete = true;
  for (const std::string& id : listSongIds()) {
    // The shipped chart, read the way the level loader reads it: the catalogue describes what
    // ships, whatever a player's data folder holds.
    const std::string path = "Level/" + id + ".json";
    const auto text = engine::files().read_asset_text(path, LevelData::MAX_TEXT_BYTES);
    std::string error;
    const auto level = text ? LevelData::Parse(*text, id, path, &error) : nullptr;
    if (!level) {
      engine::log_error("ListSongController", "cannot rebuild song " + id + ": " +
                                                  (text ? error : "no chart " + path + " in the assets folder"));
      complete = false;
      continue;
    }
    data.addSong(level->songName, id, level->singer, id);
  }
  return complete;
}
