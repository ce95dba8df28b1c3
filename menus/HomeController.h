#pragma once
// HomeController: the home (title) screen, the first menu the player sees ("Main" and "Home" are
// this one screen). It starts the menu music and counts the launch; its enter button leads,
// after the confirm sound and a second behind the loading overlay, into the round on the very
// first launch (the tutorial song) and to mode selection on every other visit. When another
// copy of the game shares the data folder, its first visit says so in a toast.
//
// The launch is counted once per start of the game, however often the screen is visited, and
// the first-launch road into the round is taken once: coming back here after the tutorial goes
// on to mode selection. Main thread only.
#include "engine/scene/component.h"

class HomeController : public engine::Component {
 public:
  static constexpr const char* ENTER_BUTTON = "Enter";

  // The enter button; a second press while the first is on its way does nothing.
  void EnterGame();
  // The scene the enter button leads to now.
  static const char* NextScene();
  // Forgets that this launch took the road into the round: for a test playing a new launch.
  static void ForgetLaunch() {
    tutorialRoadTaken = false;
    sharedFolderTold = false;
  }

  bool isLoading = false;  ///< the enter press is on its way; the scene is about to change

 protected:
  void on_start() override;

 private:
  static inline bool tutorialRoadTaken = false;
  static inline bool sharedFolderTold = false;  ///< the shared data folder's toast has shown
};
