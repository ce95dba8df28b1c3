#pragma once
// SongData: the built-in catalogue, the songs in catalogue order. The records are shared by
// reference with every list built from it, so a refresh of a record is seen everywhere. It is
// loaded from the catalogue asset (SongDataAsset, catalogue/) and kept by the hub as
// GameStatic::ins->songData. Main thread only.
#include <string>

#include "core/Song.h"

class SongData {
 public:
  SongList listSong;  ///< the built-in songs in catalogue order; weeks rise along the list

  // Replaces listSong with an empty list.
  void clearSongs();
  // Appends Song(id, fileId, songName, singer, false, false, true, true).
  void addSong(const std::string& songName, const std::string& fileId, const std::string& singer,
               const std::string& id);
};
