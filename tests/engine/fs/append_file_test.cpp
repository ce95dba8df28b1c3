/*
 * Exercises size-capped appending, the log file and folder locks against real files in a temporary
 * folder. The append tests open a file with a cap, write short lines and read the results back
 * from disk, including the rotated copy that carries the suffix ".1". Links and a fifo are put in
 * the file's place beforehand to show what opening does with them.
 */
#include "engine/fs/append_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/fs/folder_lock.h"
#include "engine/log/log.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;

namespace {

class AppendFileTest : public ::testing::Test {
 protected:
  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Declared before dir_, which is initialised from it: members are built in declaration order.
  const testsupport::TempFolder folder_{"append"};
  const std::string dir_ = folder_.path();
};

TEST_F(AppendFileTest, APlantedLinkIsReplacedAndItsTargetLeftAlone) {
  const std::string target = dir_ + "/elsewhere.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // link is made.
  std::ofstream(target) << "precious";
  fs::create_symlink(target, dir_ + "/game.log");

  engine::AppendFile file;
  ASSERT_TRUE(file.open(dir_ + "/game.log", 1024)) << file.error();
  ASSERT_TRUE(file.append("line\n"));
  EXPECT_EQ(read_file(target), "precious");
  EXPECT_FALSE(fs::is_symlink(dir_ + "/game.log"));
  EXPECT_EQ(read_file(dir_ + "/game.log"), "line\n");
}

TEST_F(AppendFileTest, AFifoInTheFilesPlaceIsRefusedWithoutWaiting) {
  // Opening a fifo for writing normally blocks until a reader arrives, so a plain open would hang
  // the test here.
  ASSERT_EQ(::mkfifo((dir_ + "/game.log").c_str(), 0644), 0);
  engine::AppendFile file;
  EXPECT_FALSE(file.open(dir_ + "/game.log", 1024));
  EXPECT_FALSE(file.error().empty());
}

TEST_F(AppendFileTest, PastItsCapTheFileRotatesSoAtMostTwoCapsAreKept) {
  engine::AppendFile file;
  ASSERT_TRUE(file.open(dir_ + "/game.log", 100));
  std::string all;
  // Ten lines of 7 bytes and forty of 8 make 390 bytes, so the 100-byte file rotates several times
  // and the oldest lines are dropped.
  for (int i = 0; i < 50; ++i) {
    const std::string line = "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(file.append(line)) << file.error();
    all += line;
  }
  const std::string current = read_file(dir_ + "/game.log");
  const std::string older = read_file(dir_ + "/game.log.1");
  EXPECT_LE(current.size(), 100u);
  EXPECT_LE(older.size(), 100u);
  EXPECT_FALSE(older.empty());
  // The newest lines, oldest first, end the whole history with nothing torn.
  EXPECT_EQ(all.substr(all.size() - older.size() - current.size()), older + current);

  // Reopened later (the next launch), it keeps counting from the size on disk.
  file.close();
  ASSERT_TRUE(file.open(dir_ + "/game.log", 100));
  // These lines total 150 bytes, more than the cap even if the reopened file were empty.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(file.append("more " + std::to_string(i) + "\n"));
  EXPECT_LE(fs::file_size(dir_ + "/game.log"), 100u);
}

TEST_F(AppendFileTest, TheLogFileRotatesAndDoesNotFollowALink) {
  const std::string target = dir_ + "/elsewhere.txt";
  std::ofstream(target) << "precious";
  fs::create_symlink(target, dir_ + "/tapfall.log");
  engine::set_log_file(dir_ + "/tapfall.log", 200);
  const engine::LogSink quiet = engine::set_log_sink({});  // the default sink writes the file
  engine::set_log_min_level(engine::LogLevel::ERROR);
  // Each message is at least 30 characters, so forty of them far exceed the 200-byte cap.
  for (int i = 0; i < 40; ++i) engine::log_error("test", "a line that goes to the file " + std::to_string(i));
  engine::set_log_min_level(engine::LogLevel::WARNING);
  engine::set_log_sink(quiet);
  engine::set_log_file("");
  EXPECT_EQ(read_file(target), "precious");
  EXPECT_LE(fs::file_size(dir_ + "/tapfall.log"), 200u);
  EXPECT_LE(fs::file_size(dir_ + "/tapfall.log.1"), 200u);
  // The last line must be in the current file, not only in the rotated one.
  EXPECT_NE(read_file(dir_ + "/tapfall.log").find("file 39"), std::string::npos);
}

TEST_F(AppendFileTest, ASecondHolderOfAFolderLockIsToldSo) {
  engine::FolderLock first;
  engine::FolderLock second;
  EXPECT_EQ(first.take(dir_), engine::FolderLockState::TAKEN);
  // Both locks belong to this one process, so the second must be refused even without another
  // process involved.
  EXPECT_EQ(second.take(dir_), engine::FolderLockState::HELD_ELSEWHERE);
  EXPECT_FALSE(second.held());
  first.release();
  EXPECT_EQ(second.take(dir_), engine::FolderLockState::TAKEN);
}

}  // namespace
