#pragma once
// The authoring command `tapfall --rebuild-song-data FILE`: the built-in catalogue rebuilt from the
// built-in ids and their charts, with the hand-written fields of the shipped asset carried over.
#include <string>

namespace tapfall_app {

// Rebuilds the catalogue from the assets folder in use and writes it to out_path (atomically),
// printing each difference from the shipped asset on standard output. Returns the exit status:
// 0 when written, 1 when a chart or the file could not be read or written (nothing is written).
int rebuild_song_data(const std::string& out_path);

}  // namespace tapfall_app
