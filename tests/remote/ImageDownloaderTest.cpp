/*
 * Checks how names relative to the data folder are looked up and loaded as text. A fixture builds
 * a temporary folder with one file inside `data` and one beside it; the tests then call the static
 * isFileExist and loadText and read what was logged through LogCapture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "remote/ImageDownloader.h"
#include "support/temp_data_folder.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class ImageDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(root_ + "/data/abc.json") << R"({"bpm": 96})";
    std::ofstream(root_ + "/secret.txt") << "outside";
  }
  testsupport::TempDataFolder folder_{"remote", "data", "assets"};
  // Initialised from folder_, so it must stay declared after it.
  const std::string root_ = folder_.root();
};

TEST_F(ImageDownloaderTest, TheLeadingSeparatorNamesTheSameFile) {
  EXPECT_TRUE(ImageDownloader::isFileExist("/abc.json"));
  EXPECT_TRUE(ImageDownloader::isFileExist("abc.json"));
  EXPECT_EQ(ImageDownloader::loadText("/abc.json"), R"({"bpm": 96})");
  EXPECT_EQ(ImageDownloader::loadText("abc.json"), R"({"bpm": 96})");
}

TEST_F(ImageDownloaderTest, MissingFilesAnswerFalseAndEmptyText) {
  LogCapture log;
  EXPECT_FALSE(ImageDownloader::isFileExist("/missing.json"));
  EXPECT_FALSE(ImageDownloader::isFileExist("/"));
  EXPECT_EQ(log.entries().size(), 0u) << "asking whether a file is there is no failure";
  EXPECT_EQ(ImageDownloader::loadText("/missing.json"), "");
  EXPECT_TRUE(log.has(LogLevel::INFO, "/missing.json"));
}

TEST_F(ImageDownloaderTest, NamesThatLeaveTheDataFolderAreRefused) {
  // secret.txt does exist one level above data, so a false answer here is a refusal and not a
  // missing file. The last two names climb out by backslashes and through the name of a real file.
  for (const char* name : {"/../secret.txt", "../secret.txt", "a\\..\\..\\secret.txt", "/abc.json/../../secret.txt"}) {
    LogCapture log;
    EXPECT_FALSE(ImageDownloader::isFileExist(name)) << name;
    EXPECT_EQ(ImageDownloader::loadText(name), "") << name;
    EXPECT_GE(log.count_level(LogLevel::ERROR), 1) << name;
  }
}

}  // namespace
