/*
 * Answers what other code asks of a song record: file names, speed, search keys and the
 * second-character state. Names and speed come from the record's own fields, while the
 * second-character unlock lives in GamePrefs under the song's id, so records with the same id
 * share it. The search keys are derived from songName and singer, and stay as they were after
 * either changes until refreshSearchNames runs again.
 */
#include "core/Song.h"

#include <algorithm>

#include "core/GamePrefs.h"
#include "core/StringUtils.h"
#include "engine/log/log.h"

namespace {
constexpr const char* TAG = "song";
const char* flag(bool value) { return value ? "True" : "False"; }
}  // namespace

Song::Song(std::string id_, std::string fileId_, std::string songName_, std::string singer_, bool unlock_,
           bool isOnline, bool hasSongData_, bool hasVocal_)
    : songName(std::move(songName_)),
      singer(std::move(singer_)),
      id(std::move(id_)),
      fileId(std::move(fileId_)),
      hasVocal(hasVocal_),
      unlock(unlock_),
      IsOnline(isOnline),
      hasSongData(hasSongData_) {
  // The parameters have been moved from by now, so the keys have to be made from the members.
  refreshSearchNames();
}

std::string Song::getFileName() const { return fileId.empty() ? id : fileId; }

// With id "sunrise_drive", an empty fileId and hasVocal set, this gives "sunrise_drive_Vocals";
// without hasVocal both audio names are the same.
std::string Song::getVocalFileName() const { return hasVocal ? getFileName() + "_Vocals" : getFileName(); }

std::string Song::getInstrumentalFileName() const { return hasVocal ? getFileName() + "_Backing" : getFileName(); }

float Song::getSpeedMultiple(int difficulty) const {
  if (difficulty == 2) return speedMultipleHard;
  if (difficulty == 0) return speedMultipleEasy;
  return speedMultiple;
}

const std::vector<std::string>& Song::secondCharacterFreeIds() {
  // The tutorial and the first song after it: a new player can try singing the other part
  // before any advert is asked for.
  static const std::vector<std::string> ids = {"tutorial", "sunrise_drive"};
  return ids;
}

bool Song::isSecondCharacterUnlocked() const {
  // A song with no stored value reads 0 and falls through to the free list, whose songs need no
  // stored entry.
  if (GamePrefs().get_int(std::string(KEY_SECOND_CHARACTER) + id, 0) > 0) return true;
  const auto& free = secondCharacterFreeIds();
  return std::find(free.begin(), free.end(), id) != free.end();
}

void Song::unlockSecondCharacter() const {
  GamePrefs().set_int(std::string(KEY_SECOND_CHARACTER) + id, 1);
  // Flushed at once like every other setter: an unlock the player paid for must survive a crash.
  GamePrefs().save();
}

void Song::refreshSearchNames() {
  singerUnicode = StringUtils::ConvertStringToUnUnicode(singer);
  songNameUnicode = StringUtils::ConvertStringToUnUnicode(songName);
}

void Song::logInfo() const {
  engine::log_info(TAG, "id :: " + id + " - fileID :: " + fileId + " - songName :: " + songName +
                            " - singer :: " + singer + " - unlock :: " + flag(unlock) +
                            " - isOnline :: " + flag(IsOnline) + " - hasSongData :: " + flag(hasSongData));
}
