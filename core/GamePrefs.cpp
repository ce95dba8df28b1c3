#include "core/GamePrefs.h"

#include "core/GameStatic.h"
#include "engine/fs/files.h"
#include "engine/fs/folder_lock.h"
#include "engine/log/log.h"

engine::Prefs& GamePrefs() {
  static engine::Prefs prefs;
  // Opened once, on first use, so a read before the app's set-up still has a working store. A
  // server's catalogue records (a hundred thousand texts, read once per catalogue) stay in the
  // file rather than in memory.
  static const bool opened = [] {
    prefs.keep_on_disk(GameStatic::PREFIX_SONG_INFO);
    return prefs.open_memory();
  }();
  (void)opened;
  return prefs;
}

bool openGamePrefs(const std::string& db_path) { return GamePrefs().open(db_path); }

namespace {
bool shared = false;
}  // namespace

bool gamePrefsShared() { return shared; }
void setGamePrefsShared(bool value) { shared = value; }

bool openGamePrefsInDataFolder() {
  engine::files().ensure_data_dir();
  // Held until the process ends. A second copy on the same folder still plays (best values only
  // rise, in the store itself), but the player is told that the two share one progress.
  static engine::FolderLock lock;
  shared = lock.take(engine::files().data_dir()) == engine::FolderLockState::HELD_ELSEWHERE;
  if (shared)
    engine::log_warning("GamePrefs",
                        "another copy of the game is already using the data folder " + engine::files().data_dir() +
                            "; both save to the same progress, so close one of them to be sure nothing is lost");
  return openGamePrefs(engine::files().data_dir() + "/" + GAME_PREFS_FILE);
}
