#pragma once
// GameSounds: the older sound path. Two audio sources and a set of clips placed on it in the
// scene, switched on and off by the stored "music" and "sound" settings. It shares nothing with
// AudioManager2. The results screen, the main menu and the ball store reach it through `ins`.
//
// Playing a clip means a one-shot on the sound source: it mixes with whatever plays there.
#include <vector>

#include "audio/BGMusic.h"
#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class GameSounds : public engine::Component {
 public:
  // The instance: the GameSounds created last, none once it is destroyed.
  static inline engine::Handle<GameSounds> ins;

  /* FIELDS (set in the scene) */
  engine::Handle<engine::AudioSource> audioSound;  ///< weak: source of the effects
  engine::Handle<engine::AudioSource> audioMusic;  ///< weak: source of the music
  std::vector<engine::AudioClipPtr> boxTrigger;    ///< 13 effects chosen by a count
  engine::AudioClipPtr addBallMusic;
  engine::AudioClipPtr gameOver;
  engine::AudioClipPtr newSong;
  std::vector<engine::AudioClipPtr> starResult;  ///< one effect per star, 3
  engine::Handle<BGMusic> bgMusic;               ///< weak: the menu note melody

  /* SWITCHES */
  // Volume of the music source: 1 when on, else 0.
  void setMusic(bool on);
  // Volume of the sound source: 1 when on, else 0.
  void setSound(bool on);

  /* SOUNDS */
  // Stops the music source; nothing here starts it again.
  void playGameMusic();
  // Does nothing.
  void playMenuMusic();
  void playNewSong();
  void playNewBallAdded();
  void playGameOver();
  // Advances the menu melody by one group; plays no clip.
  void playButtonClick();
  // The effect of star n (1 to 3); another n is logged and plays nothing.
  void playStarResult(int n);
  // One clip of boxTrigger chosen by the count n (BoxTriggerIndex).
  void playBoxTriggerSound(int n);
  // Index into boxTrigger for the count n: 1..5 → n−1, 6..9 and n ≤ 0 → 5, 10..14 → 6,
  // 15..19 → 7, 20..29 → 8, 30..39 → 9, 40..49 → 10, 50..69 → 11, 70 and more → 12.
  static int BoxTriggerIndex(int n);

 protected:
  void on_create() override;
  void on_start() override;

 private:
  void playOnce(const engine::AudioClipPtr& clip, const char* what);
};
