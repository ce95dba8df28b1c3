// GameStatic's song-unlock rules and song queries over the catalogue of an instance.
#include "core/BuiltInSongs.h"
#include "core/GameConstants.h"
#include "core/GameStatic.h"
#include "core/GameStaticParts.h"
#include "engine/log/log.h"
#include "engine/time/random.h"

using namespace game_static_parts;

namespace {

int priceFrom(const auto& table, int unlockedCount, int fallback) {
  for (const PriceRow& row : table) {
    if (row.threshold > unlockedCount) return row.price;
  }
  return fallback;
}

}  // namespace

/* UNLOCK PRICES */

int GameStatic::getNumberAdsNeedToUnLock(int unlockedCount) {
  return priceFrom(GameConstants::ADS_TO_UNLOCK_TABLE, unlockedCount, GameConstants::ADS_TO_UNLOCK_SONG);
}
int GameStatic::getNumberStarNeedToUnLock(int unlockedCount) {
  return priceFrom(GameConstants::STARS_TO_UNLOCK_TABLE, unlockedCount, GameConstants::STARS_TO_UNLOCK_SONG);
}

/* UNLOCKING */

const SongList& GameStatic::songs() const {
  static const SongList none;
  return songData ? songData->listSong : none;
}

void GameStatic::UnlockSong(const std::string& id, bool showUnlock) {
  // A second unlock would count the song twice and list it twice among the latest unlocks.
  if (isSongUnlock(id)) return;
  if (MainUIBase* menu = mainUI.get()) menu->unlockSongID = id;

  prefs().set_int(keyFor(PREFIX_UNLOCK_SONG, id), 1);
  prefs().set_string(KEY_LAST_SONGS_UNLOCK, latestUnlocksWith(id));
  prefs().set_int(KEY_TOTAL_SONG_UNLOCK, getTotalNumberSongUnlock() + 1);
  // One flush for the three values: a kill cannot leave the song unlocked but uncounted, which
  // would lower every later price.
  flush();

  // The menu may have gone while the status was written; look again.
  if (MainUIBase* menu = mainUI.get(); menu != nullptr && showUnlock) menu->checkAndShowUnlockSong();
  if (MainUIBase* menu = mainUI.get()) menu->reloadSongList();
}

void GameStatic::unlockRandomSong(bool showUnlock) {
  const SongList locked = getListSongLocked();
  if (locked.empty()) return;
  const int pick = engine::random().int_in_range(0, static_cast<int>(locked.size()) - 1);
  UnlockSong(locked[static_cast<size_t>(pick)]->id, showUnlock);
}

void GameStatic::initListSongStatus() {
  const int version = GameConstants::SONG_STATUS_VERSION;
  if (isSetupStatusListSong(version)) return;
  if (!songData) {
    // Not recorded as done: the pass runs at the next start, when the catalogue is there.
    engine::log_error(TAG, "Song Data is null");
    return;
  }
  const SongList& list = songData->listSong;
  const int starsToUnlock = GameConstants::STARS_TO_UNLOCK_SONG;
  auto unlockQuietly = [](const Song& song) { prefs().set_int(keyFor(PREFIX_UNLOCK_SONG, song.id), 1); };

  // First walk: songs open by default or by stars (their own, or the previous song's).
  int unlocked = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const Song& song = *list[i];
    if (BuiltInSongs::isDefaultUnlocked(song.id) || getHighScoreStar(song.id) >= starsToUnlock) {
      unlockQuietly(song);
      ++unlocked;
    } else if (isSongUnlock(song.id)) {
      ++unlocked;
    } else if (i > 0 && getHighScoreStar(list[i - 1]->id) >= starsToUnlock) {
      unlockQuietly(song);
      ++unlocked;
    }
  }
  // Second walk: songs still locked that have earned their price. Unlocked songs were all
  // counted above; counting them again would raise the prices for the rest.
  for (const auto& entry : list) {
    const Song& song = *entry;
    if (isSongUnlock(song.id)) continue;
    if (getNumberAdsOfSong(song.id) >= getNumberAdsNeedToUnLock(unlocked) ||
        getHighScoreStar(song.id) >= getNumberStarNeedToUnLock(unlocked)) {
      unlockQuietly(song);
      ++unlocked;
    }
  }
  // The version goes in with the statuses, in one flush: a pass cut short is run again.
  prefs().set_int(KEY_SETUP_SONG_DATA_VERSION, version);
  flush();
}

/* SONG QUERIES */

SongList GameStatic::getListSongUnLocked() const {
  SongList result;
  for (const auto& song : songs()) {
    if (isSongUnlock(song->id)) result.push_back(song);
  }
  return result;
}

SongList GameStatic::getListSongLocked() const {
  SongList result;
  for (const auto& song : songs()) {
    if (!isSongUnlock(song->id)) result.push_back(song);
  }
  return result;
}

std::shared_ptr<Song> GameStatic::getSongByID(const std::string& id) const {
  for (const auto& song : songs()) {
    if (song->id == id) return song;
  }
  return nullptr;
}

std::shared_ptr<Song> GameStatic::getNextSong(const std::string& id) const {
  const SongList& list = songs();
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    if (list[i]->id == id) return list[i + 1];
  }
  return nullptr;
}

std::shared_ptr<Song> GameStatic::getPreviousSong(const std::string& id) const {
  const SongList& list = songs();
  for (size_t i = 1; i < list.size(); ++i) {
    if (list[i]->id == id) return list[i - 1];
  }
  return nullptr;
}

int GameStatic::getFirstSongLock() const {
  const SongList& list = songs();
  for (size_t k = 0; k < list.size(); ++k) {
    if (!isSongUnlock(list[k]->id)) return k == 0 ? 0 : static_cast<int>(k) - 1;
  }
  return 0;
}

std::vector<std::string> GameStatic::getListSongIDToUnlock(const std::string& excludedId, int count) const {
  std::vector<std::string> result;
  if (count < 1) return result;
  for (const auto& song : songs()) {
    if (song->id == excludedId || isSongUnlock(song->id)) continue;
    result.push_back(song->id);
    if (static_cast<int>(result.size()) == count) break;
  }
  return result;
}
