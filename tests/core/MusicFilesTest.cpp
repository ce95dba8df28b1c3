/*
 * Checks how a track name becomes a file path, using real files in temporary data and assets
 * folders. The data folder wins when both hold the track, and a name that is not a plain file name
 * gives no path at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/MusicFiles.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// A data folder and an assets folder of its own, installed as engine::files().
class MusicFilesTest : public ::testing::Test {
 protected:
  // The parent folder is made first because ofstream does not create folders; only the file's
  // existence matters, not its content.
  static void Put(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "1";
  }

  // Declared before data and assets, which are initialised from it.
  const testsupport::TempDataFolder folder{"music-files", "data", "assets"};
  const std::string data = folder.data(), assets = folder.assets();
};

}  // namespace

TEST_F(MusicFilesTest, ATrackPrefersTheDownloadedCopyAndFallsBackToTheGamesOwn) {
  Put(assets + "/MusicData/abc_Backing.mp3");
  Put(assets + "/MusicData/abc_Vocals.mp3");
  Put(data + "/MusicData/abc_Vocals.mp3");

  EXPECT_EQ(MusicFileRelPath("abc_Backing"), "MusicData/abc_Backing.mp3");
  EXPECT_EQ(MusicFilePath("abc_Backing"), assets + "/MusicData/abc_Backing.mp3");
  EXPECT_FALSE(MusicFileInDataFolder("abc_Backing"));
  EXPECT_EQ(MusicFilePath("abc_Vocals"), data + "/MusicData/abc_Vocals.mp3");
  EXPECT_TRUE(MusicFileInDataFolder("abc_Vocals"));
  // Neither copy: the packed path, whose load then fails.
  EXPECT_EQ(MusicFilePath("nothing"), assets + "/MusicData/nothing.mp3");
}

TEST_F(MusicFilesTest, ATrackNameFromARecordMustBeOneSafeFileName) {
  LogCapture log;
  // nullopt means the name was refused; a merely missing track still gets a path, as "nothing"
  // does above.
  EXPECT_EQ(MusicFilePath("../../etc/passwd"), std::nullopt);
  EXPECT_EQ(MusicFilePath("a/b"), std::nullopt);
  EXPECT_EQ(MusicFileRelPath("a/b"), std::nullopt);
  EXPECT_FALSE(MusicFileInDataFolder("../x"));
  // Four calls are refused but three errors are expected, so a refusal does not always add a line
  // of its own.
  EXPECT_EQ(log.count_level(LogLevel::ERROR), 3);
  EXPECT_TRUE(log.has(LogLevel::ERROR, "refused music file name"));
}
