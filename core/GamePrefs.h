#pragma once
// GamePrefs: the one preferences store the whole game reads and writes.
//
// Until the app opens it on the data folder it is an in-memory store, so tests and tools that
// never call openGamePrefs() touch no file of the player's. Main thread only.
#include <string>

#include "engine/prefs/prefs.h"

/* STORE */
// The process-wide store; valid for the life of the process.
engine::Prefs& GamePrefs();
// Opens the store at db_path (the app passes its data folder's GAME_PREFS_FILE), saving and
// closing the one in use; false (logged by the store) when no store could be made at all.
bool openGamePrefs(const std::string& db_path);
// Opens GAME_PREFS_FILE in the data folder of engine::files(), locking the folder for the rest of
// the process; when another process holds the lock, a warning says that the two share progress.
bool openGamePrefsInDataFolder();
// True when another copy of the game held the data folder as this one opened it (the menus tell
// the player; the two share one progress). Tests may set it.
bool gamePrefsShared();
void setGamePrefsShared(bool shared);

// The store's file name inside the data folder.
inline constexpr const char* GAME_PREFS_FILE = "prefs.db";
