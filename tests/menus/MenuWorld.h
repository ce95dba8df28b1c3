#pragma once
// A headless engine for the menu suites: the user-interface input, the game's own assets, a
// throw-away data folder, an empty preferences store (in memory), a fresh launch, and a hub with
// the built-in catalogue. Frames are stepped by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/SongDataAsset.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/LaunchCount.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "menus/MenuToast.h"
#include "support/temp_data_folder.h"
#include "ui/ToastManager.h"

namespace menutest {

using testsupport::FRAME;

class MenuWorld {
 public:
  MenuWorld() {
    GamePrefs().open_memory();
    LaunchCount::ForgetThisLaunch();
    ClearMenuToasts();
    ToastManager::ResetForTests();  // an earlier test's engine took the last one with it
    engine::install_ui(engine);
  }
  ~MenuWorld() {
    GamePrefs().open_memory();
    LaunchCount::ForgetThisLaunch();
  }
  MenuWorld(const MenuWorld&) = delete;
  MenuWorld& operator=(const MenuWorld&) = delete;

  // A hub on a scene object of its own, with the built-in catalogue; started by one frame.
  GameStatic* MakeHub() {
    engine::Node* node = engine::create_node("GameStatic");
    node->keep_across_loads();
    auto* hub = node->add_component<GameStatic>();
    hub->songData = SongDataAsset::load();
    frames(1);
    return hub;
  }
  void frames(int count, float step = FRAME) {
    for (int i = 0; i < count; ++i) engine.frame(step);
  }
  const std::string& data() const { return folder_.data(); }

  // First, so the data folder is in place before the engine and the game's services start.
 private:
  testsupport::TempDataFolder folder_{"menus"};

 public:
  engine::Engine engine;
};

}  // namespace menutest
