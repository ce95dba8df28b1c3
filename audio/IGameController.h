#pragma once
// IGameController: what the music code needs of the round it serves. The round controller
// (GameController) implements it; tests use a fake. It lets the music controller call into the
// round without the audio library depending on the gameplay library, which depends on it.
//
// The live round is registered with SetLive() when the round controller is created; scene
// components that follow the song (music-time triggers) find it through Live().
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"

class MusicController;

class IGameController {
 public:
  virtual ~IGameController() = default;

  /* CALLS FROM THE MUSIC CONTROLLER */
  // Every track of the song is loaded and waits at its start point; mode 1 starts the count-in
  // of a fresh round.
  virtual void startGame(int mode) = 0;
  // The song cannot be played (its note file or its audio failed to load; the reason is logged
  // already). The round must stop waiting for the audio: no startGame will follow.
  virtual void OnSongLoadFailed(const std::string& reason) = 0;
  // The round's box speed in field units per second; sizes generated boxes.
  virtual float GetBoxSpeed() const = 0;
  // The difficulty chosen in the level flow: 0 easy, 1 normal, 2 hard. Picks the note file.
  virtual int GetDifficultMode() const = 0;

  /* FOR SCENE COMPONENTS */
  // The round's music controller, or nullptr when it has none.
  virtual MusicController* GetMusicController() const = 0;

  /* THE LIVE ROUND */
  // Registers `round` (a component that implements this interface) as the live round; a later
  // call replaces it. Never cleared: a destroyed round simply reads as none.
  static void SetLive(engine::Component* round) { live_ = engine::Handle<engine::Component>(round); }
  // The live round, or nullptr when none was registered or it has been destroyed.
  static IGameController* Live() { return dynamic_cast<IGameController*>(live_.get()); }

 private:
  static inline engine::Handle<engine::Component> live_;  ///< weak: the round's scene owns it
};
