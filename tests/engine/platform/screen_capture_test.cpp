/*
 * Checks that capture_screen does not follow a symbolic link lying at its scratch path, using a
 * frame saver that would write through it.
 */
#include "engine/platform/screen_capture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/fs/files.h"
#include "engine/render/rgba_image.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ScreenCapture, ALinkPlantedAtTheScratchFileIsNotWrittenThrough) {
  const testsupport::TempDataFolder folder("capture", "data", "assets");
  const std::string& tmp = folder.root();
  std::ofstream(tmp + "/theirs.txt") << "theirs";
  // The link sits under the name of the scratch file, so a saver opening that path as it stands
  // would overwrite theirs.txt with the picture.
  fs::create_symlink(tmp + "/theirs.txt", tmp + "/data/capture-frame.png");
  // Like the presenter's screenshot: opens the path it is given, following what is there.
  const auto png = engine::encode_png({2, 2, std::vector<std::uint8_t>(16, 200)});
  ASSERT_TRUE(png);
  engine::set_frame_saver([&png](const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    return true;
  });
  const auto frame = engine::capture_screen();
  // The saver holds a reference to the local png, so it is removed before the test ends.
  engine::set_frame_saver(nullptr);
  EXPECT_TRUE(frame);
  EXPECT_EQ(ReadAll(tmp + "/theirs.txt"), "theirs");
}

}  // namespace
