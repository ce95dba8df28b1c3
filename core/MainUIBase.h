#pragma once
// MainUIBase: what the song-unlock rules need of the catalogue's main menu. The main menu
// (MainUI) derives from it, so the core can present an unlock without knowing the catalogue.
#include <string>

#include "engine/scene/component.h"

class MainUIBase : public engine::Component {
 public:
  std::string unlockSongID;  ///< the song to present as newly unlocked; "" when none

  // Presents unlockSongID (or the next queued unlock) in the unlock panel.
  virtual void checkAndShowUnlockSong() = 0;
  // Redraws the entries of the song list with their current status.
  virtual void reloadSongList() = 0;
};
