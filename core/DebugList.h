#pragma once
// DebugList: development aids for a scene. When it starts it hides the objects placed for
// testing (listTestObject) and registers two commands with the debug console:
//   "kc" <int>  "Khong chet" (do not die): 0 or more switches the no-death mode on, below 0 off
//   "sc"        "Swap Character": swaps the player's and the opponent's singing characters
// The commands stay registered for the rest of the run.
//
// The round controller, the level flow and the main scene hub are reached through DebugTargets,
// which each of them fills while it exists and clears when it goes (capture Handles, not raw
// pointers). While a target is missing its command only logs a warning.
#include <functional>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/object.h"
#include "engine/scene/node.h"

// What the debug commands act on, filled by the game's controllers while they exist.
struct DebugTargets {
  // Told each time the no-death mode changes (the round controller, while a round exists).
  std::function<void(bool notDie)> onNotDieChanged;
  // Flips the level flow's isSwapCharacter (while the level flow exists).
  std::function<void()> flipSwapCharacter;
  // Swaps the stage characters of the hub's round (while the main scene hub exists).
  std::function<void()> swapStageCharacters;
};

class DebugList : public Singleton<DebugList> {
 public:
  std::vector<engine::Handle<engine::Node>> listTestObject;  ///< weak: objects placed in the scene for testing

  // The no-death mode: misses cost no health while it is true. Kept here, for the whole run and
  // never stored on the device, so it holds before any round exists; the round controller is to
  // take it as its notDie flag.
  static inline bool notDie = false;
  static inline DebugTargets targets;

  /* COMMANDS */

  // Switches the no-death mode on when value >= 0, off when value < 0.
  static void NotDie(int value);
  // Flips isSwapCharacter of the level flow, then swaps the hub round's stage characters when the
  // hub exists. Without a level flow it only warns.
  static void SwapCharacter();

  // Forgets the targets and the no-death mode (tests).
  static void ResetForTests();

 protected:
  // Registers "kc" and "sc" at once, so a command typed before the first frame is not refused.
  void on_create() override;
  void on_start() override;
};
