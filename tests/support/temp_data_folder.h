#pragma once
// A throw-away data folder, with the game's own assets beside it, installed as engine::files()
// for the life of the object; the folders before it are put back and the folder removed after.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/fs/files.h"

namespace testsupport {

inline constexpr float FRAME = 1.0f / 60.0f;

class TempDataFolder {
 public:
  // Made as /tmp/tapfall-<name>-XXXXXX; the data folder is `sub` inside it ("" for the folder itself).
  explicit TempDataFolder(const std::string& name, const std::string& sub = "") {
    std::string pattern = "/tmp/tapfall-" + name + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    root_ = made ? made : "/tmp/tapfall-" + name;
    data_ = sub.empty() ? root_ : root_ + "/" + sub;
    std::filesystem::create_directories(data_);
    saved_ = engine::files();
    engine::files() = engine::Files(data_, TAPFALL_ASSETS_DIR);
  }
  ~TempDataFolder() {
    engine::files() = saved_;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::string& data() const { return data_; }

 private:
  std::string root_, data_;
  engine::Files saved_;
};

}  // namespace testsupport
