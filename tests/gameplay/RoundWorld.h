#pragma once
// A headless game for whole-round tests: an engine with the user-interface input, the null audio
// device (song positions follow the engine clock), the game's own assets, a throw-away data
// folder and an empty preferences store, and every scene and template of the game registered.
// StartRound() starts free play of a catalogue song at a difficulty and loads the round scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioManager2.h"
#include "core/DebugList.h"
#include "core/GamePrefs.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/LevelController.h"
#include "support/temp_data_folder.h"

namespace roundtest {

using testsupport::FRAME;

class RoundWorld {
 public:
  RoundWorld() : data(folder_.data()) {
    GamePrefs().remove_all();
    AudioManager2::ResetForTests();
    DebugList::ResetForTests();
    GameController::notDie = false;
    GameController::developmentKeys = false;
    engine::install_ui(engine);
    device = std::make_unique<engine::AudioDevice>(engine::AudioBackend::NULL_DEVICE, &engine);
    RegisterGameContent();
  }
  ~RoundWorld() {
    device.reset();  // before the engine goes
    GamePrefs().remove_all();
    GameController::notDie = false;
    GameController::developmentKeys = false;
    DebugList::ResetForTests();
  }
  RoundWorld(const RoundWorld&) = delete;
  RoundWorld& operator=(const RoundWorld&) = delete;

  // The level flow (made on first use with the built-in catalogue).
  LevelController* Flow() {
    if (!LevelController::ins) {
      engine::Node* holder = engine::create_node("LevelController");
      holder->add_component<LevelController>()->songData = BuiltInSongData();
    }
    return LevelController::ins.get();
  }

  // Free play of `songId` at `difficulty` (0 easy, 1 normal, 2 hard); the round scene is loaded
  // and has run its first frame.
  GameController* StartRound(const std::string& songId, int difficulty = 1) {
    LevelController* flow = Flow();
    flow->gameDifficultMode = static_cast<DifficultMode>(difficulty);
    EXPECT_TRUE(flow->StartGame(GameMode::FreePlay, songId));
    engine.tree().load_scene_now(GAME_SCENE);
    engine.frame(FRAME);
    return GameController::THIS.get();
  }

  GameController* Round() const { return GameController::THIS.get(); }

  // Runs frames of `step` until `done` holds or `seconds` of game time have passed; true when done.
  bool RunUntil(const std::function<bool()>& done, float seconds, float step = FRAME) {
    const int frames = static_cast<int>(seconds / step) + 1;
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      engine.frame(step);
    }
    return done();
  }

  // Runs frames until `done` holds; before each frame the audio worker finishes the loads it was
  // given, so a clip arrives on the same frame in every run whatever the machine's speed. False
  // after `maxFrames`, or when the worker has not finished within `stallSeconds`.
  bool RunUntilDecoded(const std::function<bool()>& done, int maxFrames = 3600, double stallSeconds = 20) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      if (!device->wait_for_decodes(stallSeconds)) return false;
      engine.frame(FRAME);
    }
    return done();
  }

  // Runs frames until the song's audio has loaded and the round has started its count-in; false
  // when the load failed or the round did not start.
  bool WaitForStart(int maxFrames = 3600) {
    RunUntilDecoded([this] { return Round() && (Round()->isStarted || Round()->LoadFailed()); }, maxFrames);
    return Round() && Round()->isStarted;
  }

  // Runs until the round is playing (the count-in is over and the field moves).
  bool RunUntilPlaying(float seconds = 15) {
    return RunUntil([this] { return Round() && Round()->gameState == GameState::PLAYING && Round()->movingTime > 0; },
                    seconds);
  }

  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(data) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  // First, so the data folder is in place before the engine and the game's services start.
 private:
  testsupport::TempDataFolder folder_{"round", "data"};

 public:
  engine::Engine engine;
  std::unique_ptr<engine::AudioDevice> device;
  const std::string data;
};

}  // namespace roundtest
