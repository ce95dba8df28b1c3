#pragma once
// A headless world for the music and audio suites: an engine, the null audio device, a
// temporary data folder and assets folder installed as engine::files(), and a fresh in-memory
// preferences store. Clips are written as small WAV files (support/wav_file.h).
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "audio/AudioManager2.h"
#include "audio/GameSounds.h"
#include "audio/IGameController.h"
#include "core/GamePrefs.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "support/temp_data_folder.h"
#include "support/wav_file.h"

namespace audiotest {

class AudioWorld {
 public:
  AudioWorld() {
    GamePrefs().remove_all();
    AudioManager2::ResetForTests();
    GameSounds::ins.reset();
    IGameController::SetLive(nullptr);
    device = std::make_unique<engine::AudioDevice>(engine::AudioBackend::NULL_DEVICE, &engine);
  }
  ~AudioWorld() {
    device.reset();  // before the engine goes
    GamePrefs().remove_all();
  }
  AudioWorld(const AudioWorld&) = delete;
  AudioWorld& operator=(const AudioWorld&) = delete;

  void write(const std::string& full_path, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(full_path).parent_path());
    std::ofstream(full_path, std::ios::binary | std::ios::trunc) << bytes;
  }
  void put_asset(const std::string& rel, const std::string& bytes) const { write(assets + "/" + rel, bytes); }
  void put_data(const std::string& rel, const std::string& bytes) const { write(data + "/" + rel, bytes); }

  // Steps empty frames (no time passes) until `done` holds, each after the decoding worker has
  // finished what it was given, so a load lands on the same frame whatever the machine's speed.
  // False after 100 frames, or when the worker has not finished within ten seconds.
  bool wait_until(const std::function<bool()>& done) {
    for (int i = 0; i < 100; ++i) {
      if (done()) return true;
      if (!device->wait_for_decodes(10)) return false;
      engine.frame(0.0f);
    }
    return done();
  }

  // Empty frames, each after the decoding worker has finished what it has.
  void idle(int frames) {
    for (int i = 0; i < frames; ++i) {
      device->wait_for_decodes(10);
      engine.frame(0.0f);
    }
  }

  // Frames of 1/60 s (the null device moves playing sources by the same time).
  void step(int frames, float seconds = 1.0f / 60.0f) { engine.step_frames(frames, seconds); }

  testsupport::TempDataFolder folder_{"audio", "data", "assets"};  // first made, last gone
  std::string root = folder_.root(), data = folder_.data(), assets = folder_.assets();
  engine::Engine engine;
  std::unique_ptr<engine::AudioDevice> device;
};

// A round that records what the music controller tells it.
class FakeRound : public engine::Component, public IGameController {
 public:
  std::vector<int> starts;
  std::vector<std::string> failures;
  float boxSpeed = 8.0f;
  int difficulty = 1;
  MusicController* music = nullptr;

  void startGame(int mode) override { starts.push_back(mode); }
  void OnSongLoadFailed(const std::string& reason) override { failures.push_back(reason); }
  float GetBoxSpeed() const override { return boxSpeed; }
  int GetDifficultMode() const override { return difficulty; }
  MusicController* GetMusicController() const override { return music; }
};

}  // namespace audiotest
