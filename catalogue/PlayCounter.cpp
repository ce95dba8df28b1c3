#include "catalogue/PlayCounter.h"

#include "core/GamePrefs.h"

int PlayCounter::getNumberTimePlayGame() { return GamePrefs().get_int(KEY_LAUNCHES, 0); }

void PlayCounter::setNumberTimePlayGame(int value) {
  GamePrefs().set_int(KEY_LAUNCHES, value);
  GamePrefs().save();
}

// Counts are raised in the store itself, so two copies of the game on one folder both count.
void PlayCounter::increaseNumberTimePlayGame() { GamePrefs().add_int(KEY_LAUNCHES, 1); }

int PlayCounter::getNumberTimePlaySong() { return GamePrefs().get_int(KEY_GAMES, 0); }

void PlayCounter::setNumberTimePlaySong(int value) {
  GamePrefs().set_int(KEY_GAMES, value);
  GamePrefs().save();
}

void PlayCounter::increaseNumberTimePlaySong() { GamePrefs().add_int(KEY_GAMES, 1); }
