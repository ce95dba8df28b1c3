/*
 * Empties and fills the built-in catalogue; records still held by other lists outlive a clear.
 */
#include "core/SongData.h"

#include <memory>

void SongData::clearSongs() { listSong = SongList(); }

void SongData::addSong(const std::string& songName, const std::string& fileId, const std::string& singer,
                       const std::string& id) {
  // The argument order changes here, with id first; all four are strings, so a swap would still
  // compile.
  listSong.push_back(std::make_shared<Song>(id, fileId, songName, singer, false, false, true, true));
}
