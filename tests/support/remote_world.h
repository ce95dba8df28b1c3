#pragma once
// Test helpers for the remote services: a throw-away data folder and preferences store, a
// running engine whose frames are stepped by hand while real answers come in over loopback, the
// backend address pointed at a local server, and the game constants put back after each test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/SecretSettings.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "remote/GSHelper.h"
#include "remote/GSRestAPI.h"
#include "remote/RemoteConfig.h"
#include "remote/RemoteSettings.h"
#include "support/temp_data_folder.h"

// Every GameConstants entry with a remote key, as it was; restored when this goes.
class ConstantsSnapshot {
 public:
  ConstantsSnapshot() {
    for (const auto& entry : GameConstants::remoteEntries()) values_.push_back(read(entry.field));
  }
  ~ConstantsSnapshot() {
    const auto& entries = GameConstants::remoteEntries();
    for (std::size_t i = 0; i < entries.size() && i < values_.size(); ++i) write(entries[i].field, values_[i]);
  }

 private:
  using Value = std::variant<int, float, engine::Color>;
  static Value read(const GameConstants::Field& f) {
    if (auto* i = std::get_if<int*>(&f)) return **i;
    if (auto* x = std::get_if<float*>(&f)) return **x;
    return *std::get<engine::Color*>(f);
  }
  static void write(const GameConstants::Field& f, const Value& v) {
    if (auto* i = std::get_if<int*>(&f)) **i = std::get<int>(v);
    else if (auto* x = std::get_if<float*>(&f)) **x = std::get<float>(v);
    else *std::get<engine::Color*>(f) = std::get<engine::Color>(v);
  }
  std::vector<Value> values_;
};

class RemoteWorld {
 public:
  RemoteWorld() {
    openGamePrefs(root_ + "/data/prefs.db");
    RemoteConfig::ResetForTests();
    RemoteConfig::SetService(nullptr);
    GSHelper::ResetForTests();  // an earlier world's engine destroyed its helper
    saved_timeouts_ = {RemoteSettings::CONFIG_TIMEOUT_SECONDS, RemoteSettings::BACKEND_TIMEOUT_SECONDS,
                       RemoteSettings::DOWNLOAD_TIMEOUT_SECONDS, RemoteSettings::PING_TIMEOUT_SECONDS};
    engine_ = std::make_unique<engine::Engine>();
  }
  ~RemoteWorld() {
    engine_.reset();
    RemoteConfig::SetService(nullptr);
    RemoteConfig::ResetForTests();
    SecretSettings::set(RemoteSettings::BACKEND_URL, "");
    SecretSettings::set(RemoteSettings::REMOTE_CONFIG_URL, "");
    RemoteSettings::CONFIG_TIMEOUT_SECONDS = saved_timeouts_[0];
    RemoteSettings::BACKEND_TIMEOUT_SECONDS = saved_timeouts_[1];
    RemoteSettings::DOWNLOAD_TIMEOUT_SECONDS = saved_timeouts_[2];
    RemoteSettings::PING_TIMEOUT_SECONDS = saved_timeouts_[3];
    openGamePrefs(":memory:");
  }
  RemoteWorld(const RemoteWorld&) = delete;
  RemoteWorld& operator=(const RemoteWorld&) = delete;

  engine::Engine& engine() { return *engine_; }
  const std::string& root() const { return root_; }
  std::string data(const std::string& rel) const { return root_ + "/data/" + rel; }

  // A new engine on the same data folder and store file, as a second launch of the game.
  void restart() {
    engine_.reset();
    RemoteConfig::ResetForTests();
    GSHelper::ResetForTests();  // a new run of the game starts with none
    openGamePrefs(root_ + "/data/prefs.db");
    engine_ = std::make_unique<engine::Engine>();
  }

  // Steps 1/60 s frames until `done` holds, for at most `seconds` of real time.
  bool stepUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_->frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Like stepUntil, but each 1/60 s frame lasts at least as long in real time, as a headless run
  // paces its frames while an answer is awaited: a time limit counted in game time then gives a
  // server at least as much real time, however loaded the machine.
  bool stepUntilInRealTime(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_->frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
    }
    return true;
  }

  // Frames of no time until `done` holds (timers stay where they are), for at most `seconds` of real time.
  bool stepUntilNoTime(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine_->frame(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Every file under the world's folder, relative to it.
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_))
      if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), root_).string());
    return out;
  }

 private:
  testsupport::TempDataFolder folder_{"remote", "data"};  // first made, last gone
  std::string root_ = folder_.root();
  std::vector<double> saved_timeouts_;
  std::unique_ptr<engine::Engine> engine_;
};
