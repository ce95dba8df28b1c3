#pragma once
// BuiltInSongs: which songs ship with the game. The catalogue asset holds their records; the
// core needs only their ids (the default last song, the songs open from the start). The build
// takes the ids from that asset, so they are written once; the catalogue's ListSongController
// hands out these lists.
#include <string>
#include <string_view>
#include <vector>

class BuiltInSongs {
 public:
  // Ids of the built-in songs in catalogue order; valid for the life of the process.
  static const std::vector<std::string>& ids();
  // Ids open from the start (matched without regard to letter case).
  static const std::vector<std::string>& defaultUnlockIds();
  // True when id is one of defaultUnlockIds(), ignoring ASCII letter case.
  static bool isDefaultUnlocked(std::string_view id);
};
