#pragma once
// ListSongController: the song list of the catalogue screen.
// class-level id lists, which outlive any list on screen.
#include <string>
#include <vector>

class ListSongController {
 public:
  /* CLASS-LEVEL LISTS */
  // Ids of the built-in songs in catalogue order; the first is the default last-played song.
  static const std::vector<std::string>& listSongIds();
  // Ids open from the start: "tutorial".
  static const std::vector<std::string>& listSongIdsDefaultUnlock();
};
