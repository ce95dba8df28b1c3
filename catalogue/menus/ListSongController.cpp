#include "catalogue/menus/ListSongController.h"

#include "core/BuiltInSongs.h"

// The lists themselves live in the core, which needs them for its unlock rules and defaults.
const std::vector<std::string>& ListSongController::listSongIds() { return BuiltInSongs::ids(); }

const std::vector<std::string>& ListSongController::listSongIdsDefaultUnlock() {
  return BuiltInSongs::defaultUnlockIds();
}
