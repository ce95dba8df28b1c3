#pragma once
// DebugList: development aids for a scene. When it starts it hides the objects placed for
// testing (listTestObject) and registers two commands with the debug console:
//   "kc" <int>  "Khong chet" (do not die): 0 or more switches the no-death mode on, below 0 off
//   "sc"        "Swap Character": swaps the player's and the opponent's singing characters
// The commands stay registered for the rest of the run.
//
// The level flow is reached through ILevelFlow and the main scene hub through GameStatic::ins,
// both declared here in the core and implemented by the game above it. While one is missing its
// command only logs a warning.
#include <vector>

#include "core/Singleton.h"
#include "engine/core/object.h"
#include "engine/scene/node.h"

class DebugList : public Singleton<DebugList> {
 public:
  std::vector<engine::Handle<engine::Node>> listTestObject;  ///< weak: objects placed in the scene for testing

  // The no-death mode: misses cost no health while it is true. Kept here, for the whole run and
  // never stored on the device, so it holds before any round exists; the round controller's
  // GameController::notDie is this same flag under its own name.
  static inline bool notDie = false;
  // The development keys (the round's and the character test driver's) act only while this is
  // on; GameController::developmentKeys is this same flag.
  static inline bool developmentKeys = false;

  /* COMMANDS */

  // Switches the no-death mode on when value >= 0, off when value < 0.
  static void NotDie(int value);
  // Flips isSwapCharacter of the level flow, then has the hub swap its round's stage characters
  // when the hub exists. Without a level flow it only warns.
  static void SwapCharacter();

  // Forgets the no-death mode (tests).
  static void ResetForTests();

 protected:
  // Registers "kc" and "sc" at once, so a command typed before the first frame is not refused.
  void on_create() override;
  void on_start() override;
};
