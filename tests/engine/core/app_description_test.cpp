/*
 * Sets the app description and reads it back, directly and through the app services. The
 * description outlives a test, so the fixture puts the earlier one back.
 */
#include "engine/core/app_description.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/services/app_services.h"

namespace {

class AppDescriptionTest : public ::testing::Test {
 protected:
  ~AppDescriptionTest() override { engine::set_app_description(saved_); }
  // Copied before the test body runs, so the destructor can restore it even when a test fails.
  engine::AppDescription saved_ = engine::app_description();
};

TEST_F(AppDescriptionTest, TheEngineReportsWhatTheAppSaysItIs) {
  engine::set_app_description({"Some Game", "org.example.some", "some-game"});
  EXPECT_EQ(engine::app_description().title, "Some Game");
  EXPECT_EQ(engine::app_description().data_folder, "some-game");
  EXPECT_EQ(engine::app_services().application_id(), "org.example.some");
}

TEST_F(AppDescriptionTest, AnUnsafeDataFolderNameIsRefusedAndTheLastOneKept) {
  engine::set_app_description({"Some Game", "org.example.some", "some-game"});
  for (const char* bad : {"../elsewhere", "a/b", "", ".hidden"}) {
    engine::LogCapture log;
    engine::set_app_description({"Next", "org.example.next", bad});
    EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "data folder name")) << bad;
    EXPECT_EQ(engine::app_description().data_folder, "some-game") << bad;
    // The refusal covers the folder name alone: the new title from the same call is still taken.
    EXPECT_EQ(engine::app_description().title, "Next");
  }
}

}  // namespace
