#include "core/GamePrefs.h"

#include "engine/fs/files.h"

engine::Prefs& GamePrefs() {
  static engine::Prefs prefs;
  // Opened once, on first use, so a read before the app's set-up still has a working store.
  static const bool opened = prefs.open_memory();
  (void)opened;
  return prefs;
}

bool openGamePrefs(const std::string& db_path) { return GamePrefs().open(db_path); }

bool openGamePrefsInDataFolder() {
  engine::files().ensure_data_dir();
  return openGamePrefs(engine::files().data_dir() + "/" + GAME_PREFS_FILE);
}
