/*
 * Plays one-shot clips on the sound source and mutes or unmutes both sources by volume. The stored
 * settings are read once, at start; a later change needs a call to setMusic or setSound. Clips,
 * whether named or picked by number, go through playOnce, while a button click goes to the note
 * melody instead.
 */
#include "audio/GameSounds.h"

#include <string>

#include "core/GameStatic.h"
#include "engine/log/log.h"

namespace {
constexpr const char* TAG = "GameSounds";
}

void GameSounds::on_create() { ins = this; }

void GameSounds::on_start() {
  setMusic(GameStatic::isMusicEnabled());
  setSound(GameStatic::isSoundEnabled());
}

void GameSounds::setMusic(bool on) {
  // Off sets the volume to 0 and does not stop the source.
  if (audioMusic) audioMusic->set_volume(on ? 1.0f : 0.0f);
}

void GameSounds::setSound(bool on) {
  if (audioSound) audioSound->set_volume(on ? 1.0f : 0.0f);
}

void GameSounds::playGameMusic() {
  if (audioMusic) audioMusic->stop();
}

void GameSounds::playMenuMusic() {}

void GameSounds::playOnce(const engine::AudioClipPtr& clip, const char* what) {
  if (!clip) {
    engine::log_info(TAG, std::string("Not found: no clip set for ") + what);
    return;
  }
  if (audioSound) audioSound->play_one_shot(clip);
}

void GameSounds::playNewSong() { playOnce(newSong, "newSong"); }
void GameSounds::playNewBallAdded() { playOnce(addBallMusic, "addBallMusic"); }
void GameSounds::playGameOver() { playOnce(gameOver, "gameOver"); }

void GameSounds::playButtonClick() {
  if (bgMusic) bgMusic->playNextNote();
}

void GameSounds::playStarResult(int n) {
  // Star n sits at index n - 1; testing n < 1 first keeps 0 and negatives from the unsigned cast.
  if (n < 1 || static_cast<size_t>(n) > starResult.size()) {
    engine::log_warning(TAG, "playStarResult(" + std::to_string(n) + "): there are " +
                                 std::to_string(starResult.size()) + " star sounds");
    return;
  }
  playOnce(starResult[static_cast<size_t>(n - 1)], "starResult");
}

int GameSounds::BoxTriggerIndex(int n) {
  // The tests ascend and rely on the earlier ones failing: 23 fails n <= 19, passes n <= 29 and
  // gives 8.
  if (n >= 1 && n <= 5) return n - 1;
  if (n <= 9) return 5;  // 6 to 9, and every count of 0 or less
  if (n <= 14) return 6;
  if (n <= 19) return 7;
  if (n <= 29) return 8;
  if (n <= 39) return 9;
  if (n <= 49) return 10;
  if (n <= 69) return 11;
  return 12;
}

void GameSounds::playBoxTriggerSound(int n) {
  const int index = BoxTriggerIndex(n);
  // The index is never negative, so the cast keeps its value. With 10 clips set, a count of 45
  // gives index 10 and is only logged.
  if (static_cast<size_t>(index) >= boxTrigger.size()) {
    engine::log_warning(TAG, "playBoxTriggerSound(" + std::to_string(n) + "): no clip at index " +
                                 std::to_string(index) + " (" + std::to_string(boxTrigger.size()) + " set)");
    return;
  }
  playOnce(boxTrigger[static_cast<size_t>(index)], "boxTrigger");
}
