/*
 * Parses the text into a level kept only for this check; a failed parse ends it before IsPlayable
 * runs.
 */
#include "chart/LevelDataSongCheck.h"

#include "chart/LevelData.h"

bool LevelDataSongCheck::IsPlayableSongData(std::string_view text, const std::string& songId, std::string* why) const {
  const auto level = LevelData::Parse(text, songId, "the downloaded data of " + songId, why);
  return level && level->IsPlayable(why);
}

const LevelDataSongCheck& LevelDataSongCheck::Shared() {
  static const LevelDataSongCheck check;
  return check;
}
