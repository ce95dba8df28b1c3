/*
 * Checks that ImagePackLoader puts a picture from the data folder on the raw-image widget of its
 * object and reports the outcome as a debug line. Each test first arranges the folder, then calls
 * Start, which runs one engine frame, and then looks at the widget's texture and the lines
 * CustomDebug kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CustomDebug.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/render/rgba_image.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "remote/ImagePackLoader.h"
#include "support/temp_data_folder.h"

namespace {

class ImagePackLoaderTest : public ::testing::Test {
 protected:
  // The kept lines are reached through static calls, so without a reset a line from an earlier
  // test could satisfy Logged.
  void SetUp() override { CustomDebug::ResetForTests(); }
  // A loader on an object with a raw-image widget, started by one frame.
  engine::RawImage* Start() {
    engine::Node* node = engine::create_node("Pack");
    auto* widget = node->add_component<engine::RawImage>();
    node->add_component<ImagePackLoader>();
    engine_.frame(1.0f / 60);
    return widget;
  }
  bool Logged(const std::string& line) const {
    for (const auto& kept : CustomDebug::recentLines())
      if (kept == line) return true;
    return false;
  }
  engine::Engine engine_;
  // The data folder is the assets folder too.
  testsupport::TempDataFolder folder_{"pack", "data", "data"};
  const std::string root_ = folder_.data();
};

}  // namespace

TEST_F(ImagePackLoaderTest, ATestPictureInTheDataFolderIsShownAndReported) {
  engine::RgbaImage picture;
  picture.width = 3;
  picture.height = 2;
  // Four bytes a pixel: 3 * 2 * 4 = 24 bytes.
  picture.rgba.assign(3 * 2 * 4, 200);
  const auto png = engine::encode_png(picture);
  ASSERT_TRUE(png);
  // Must come before Start, whose single frame is the one in which the loader looks for the file.
  ASSERT_TRUE(engine::files().write_bytes("test.png", *png));
  engine::RawImage* widget = Start();
  ASSERT_NE(widget->texture.pixels, nullptr);
  EXPECT_EQ(widget->texture.pixels->width, 3);
  EXPECT_TRUE(Logged("Load image:True"));
}

TEST_F(ImagePackLoaderTest, WithoutAPictureItReportsFalse) {
  engine::LogCapture log;  // the missing file's line stays quiet
  engine::RawImage* widget = Start();
  EXPECT_EQ(widget->texture.pixels, nullptr);
  EXPECT_TRUE(Logged("Load image:False"));
}
