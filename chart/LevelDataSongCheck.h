#pragma once
// LevelDataSongCheck: the backend's song-data check, answered by the note file's own loader: a
// text passes when it parses as a LevelData and a round can be played from it. The program
// installs one into GSHelper at start.
#include "remote/ISongDataCheck.h"

class LevelDataSongCheck : public ISongDataCheck {
 public:
  bool IsPlayableSongData(std::string_view text, const std::string& songId, std::string* why) const override;
  // The one the program installs; valid for the life of the process.
  static const LevelDataSongCheck& Shared();
};
