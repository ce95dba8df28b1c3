#pragma once
// Throw-away folders for tests and benchmarks, each made fresh as /tmp/tapfall-<name>-XXXXXX and
// removed with everything in it when the object goes.
//   TempFolder      only the folder
//   TempDataFolder  the folder installed as engine::files()' data folder for the life of the
//                   object (the folders before it are put back after)
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/fs/files.h"

namespace testsupport {

inline constexpr float FRAME = 1.0f / 60.0f;

class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    std::string pattern = "/tmp/tapfall-" + name + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    path_ = made ? made : "/tmp/tapfall-" + name;
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // A path inside the folder; nothing is made.
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

class TempDataFolder {
 public:
  // The data folder is `sub` inside the folder ("" for the folder itself). The assets folder is
  // `assets`: the game's own by default, "" for none, and a relative name for a folder made
  // inside this one (a test's own assets).
  explicit TempDataFolder(const std::string& name, const std::string& sub = "",
                          const std::string& assets = TAPFALL_ASSETS_DIR)
      : root_(name) {
    data_ = sub.empty() ? root_.path() : root_ / sub;
    std::filesystem::create_directories(data_);
    assets_ = assets;
    if (!assets.empty() && assets.front() != '/') {
      assets_ = root_ / assets;
      std::filesystem::create_directories(assets_);
    }
    saved_ = engine::files();
    engine::files() = engine::Files(data_, assets_);
  }
  ~TempDataFolder() { engine::files() = saved_; }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::string& data() const { return data_; }
  const std::string& assets() const { return assets_; }
  const std::string& root() const { return root_.path(); }

 private:
  TempFolder root_;  // made first and removed last, around the installed folders
  std::string data_, assets_;
  engine::Files saved_;
};

}  // namespace testsupport
