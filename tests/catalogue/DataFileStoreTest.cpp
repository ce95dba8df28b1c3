/*
 * Runs the store against real files in a temporary folder: lists are saved and loaded back, and
 * damaged or unusual files are planted directly to see them refused. The store is a process-wide
 * singleton that finds its folder through the global engine::files(), so the fixture swaps that
 * global before each test and restores it afterwards. One test kills a forked child in the middle
 * of a save to check that the old list or the new one survives whole. The last test covers how
 * GameStatic chooses between its own stored lists and these files.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalogue/DataFileStore.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/TempPrefs.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "tests/catalogue/DataFileTestSongs.h"

using engine::LogCapture;
using engine::LogLevel;
using StringList = DataFileStore::StringList;
using SongRecords = DataFileStore::SongRecords;
namespace fs = std::filesystem;

namespace {

class DataFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keep the old value before overwriting it; TearDown has nothing else to restore from.
    saved_ = engine::files();
    engine::files() = engine::Files(folder_.path(), "");
  }
  // Runs before the fixture's members are destroyed, so the global stops naming folder_ while that
  // object still exists.
  void TearDown() override { engine::files() = saved_; }

  // Takes the name with its extension, unlike the store's load and save, which add ".dat"
  // themselves.
  std::string pathOf(const std::string& file) const { return folder_.path() + "/" + file; }
  // Goes around the store, which is how a test plants bytes that save would not produce.
  void writeFile(const std::string& file, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(pathOf(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> readFile(const std::string& file) const {
    std::ifstream in(pathOf(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Loads name as T and expects the default with exactly one logged error.
  template <class T>
  void expectRefused(const std::string& name, const std::string& why) {
    // Pass name without the extension: the expected message adds ".dat" to it.
    LogCapture capture;
    EXPECT_FALSE(store.load<T>(name).has_value()) << why;
    EXPECT_EQ(capture.count(LogLevel::ERROR, "cannot read " + name + ".dat"), 1) << why;
  }

  DataFileStore& store = DataFileStore::getInstance();
  TempFolder folder_;
  engine::Files saved_;
};

/* ROUND TRIPS */

TEST_F(DataFileStoreTest, ListsOfTextsComeBackEqual) {
  // The 200-byte text needs a two-byte length prefix, since one byte covers lengths only up to
  // 127. All cases share one file name, so each save also replaces the previous list.
  const std::vector<StringList> cases = {
      {},
      {"a", "b"},
      {"", "tiếng Việt có dấu", std::string(200, 'x'), std::string(DataFileCodec::MAX_STRING_BYTES, 'y')},
      StringList(1000, "neon_tide"),
  };
  for (const auto& list : cases) {
    ASSERT_TRUE(store.save(list, "list"));
    EXPECT_EQ(store.load<StringList>("list"), list) << list.size() << " items";
  }
}

TEST_F(DataFileStoreTest, ListsOfSongsComeBackWithEveryField) {
  const SongRecords songs = {sampleSong("a", 0), sampleSong("b", 1), sampleSong("c", 2)};
  ASSERT_TRUE(store.save(songs, "list_songs_youtube"));
  const auto back = store.load<SongRecords>("list_songs_youtube");
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), songs.size());
  for (size_t i = 0; i < songs.size(); ++i) expectSameSong((*back)[i], songs[i]);

  ASSERT_TRUE(store.save(SongRecords{}, "none"));
  // A saved empty list loads as a list with no items, which is different from the empty result for
  // a missing file.
  EXPECT_EQ(store.load<SongRecords>("none")->size(), 0u);
}

TEST_F(DataFileStoreTest, AShortListReplacesALongerOneWhole) {
  // If the shorter list were written over the longer one in place, the tail of the old file would
  // remain behind it.
  ASSERT_TRUE(store.save(StringList(50, "long_entry_id"), "list"));
  ASSERT_TRUE(store.save(StringList{"a"}, "list"));
  EXPECT_EQ(store.load<StringList>("list"), StringList{"a"});
}

TEST_F(DataFileStoreTest, NoNameMeansGameData) {
  // Save and load are both called without a name and have to agree on the same default file.
  ASSERT_TRUE(store.save(StringList{"x"}));
  EXPECT_TRUE(fs::exists(pathOf("gamedata.dat")));
  EXPECT_EQ(store.load<StringList>(), StringList{"x"});
}

TEST_F(DataFileStoreTest, AMissingFileIsTheDefaultQuietlyAndStaysMissing) {
  LogCapture capture;
  EXPECT_FALSE(store.load<StringList>("never_saved").has_value());
  EXPECT_FALSE(store.load<SongRecords>("never_saved").has_value());
  // No entry at any level: a list that was never saved is a normal state, not an error.
  EXPECT_TRUE(capture.entries().empty());
  EXPECT_FALSE(fs::exists(pathOf("never_saved.dat")));
}

/* FILES THE STORE REFUSES (the bytes it refuses are DataFileCodecTest's) */

TEST_F(DataFileStoreTest, TheOtherRootTypeIsRefused) {
  ASSERT_TRUE(store.save(StringList{"a", "b"}, "ids"));
  expectRefused<SongRecords>("ids", "texts read as songs");
  ASSERT_TRUE(store.save(SongRecords{sampleSong("a", 1)}, "songs"));
  expectRefused<StringList>("songs", "songs read as texts");
}

TEST_F(DataFileStoreTest, ATruncatedFileIsRefused) {
  // As a crash of some other writer would leave it.
  const auto songs = DataFileCodec::encodeSongList({sampleSong("a", 1), sampleSong("b", 2)});
  // Drops the last 40 bytes of a valid file, so its beginning still reads as a proper song list.
  writeFile("cut.dat", std::vector<std::uint8_t>(songs.begin(), songs.end() - 40));
  expectRefused<SongRecords>("cut", "a truncated file");
}

TEST_F(DataFileStoreTest, AFilePastTheSizeLimitIsRefusedUnread) {
  // One byte more than the limit, the smallest file that has to be refused for its size.
  std::vector<std::uint8_t> huge(DataFileStore::MAX_FILE_BYTES + 1, 0);
  writeFile("absurd.dat", huge);
  expectRefused<StringList>("absurd", "file past the size limit");
}

TEST_F(DataFileStoreTest, AFifoOrADeviceLinkInAListsPlaceIsRefusedWithoutReading) {
  // Each used to hold the game for ever (the FIFO) or read until memory ran out (/dev/zero).
  ASSERT_EQ(::mkfifo(pathOf("waiting.dat").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", pathOf("endless.dat"));
  // Nobody opens the FIFO for writing, so a plain blocking open would hang this test instead of
  // failing it.
  expectRefused<StringList>("waiting", "a FIFO");
  expectRefused<StringList>("endless", "a link to /dev/zero");
}

/* SAVES THAT ARE CUT SHORT */

TEST_F(DataFileStoreTest, AKillDuringASaveLeavesTheOldListWhole) {
  const StringList old = {"sunrise_drive", "neon_tide"};
  // Big enough that writing and flushing it takes a while.
  const StringList big(DataFileStore::MAX_ITEMS, std::string(40, 'n'));
  // The old list must be on disk before the fork, so that even a first save cut short leaves
  // something to load.
  ASSERT_TRUE(store.save(old, "list_all_songs_from_server"));
  const std::string folder = engine::files().data_dir();

  for (int round = 0; round < 3; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves without end and never returns into the test framework; only the kill below
      // stops it.
      for (;;) DataFileStore::getInstance().save(big, "list_all_songs_from_server");
    }
    // Kill it the moment its temporary file shows up, i.e. in the middle of a save.
    bool sawTemporary = false;
    for (int wait = 0; wait < 200000 && !sawTemporary; ++wait) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().find(".tmp") != std::string::npos) sawTemporary = true;
      }
    }
    // SIGKILL cannot be caught, so the child gets no chance to finish the save or clean up.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting here makes sure the child is gone before the folder is cleaned and the list is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(sawTemporary);
    // The killed save's temporary file stays behind; clear it so the next round waits for its own.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().filename().string().find(".tmp") != std::string::npos) fs::remove(entry.path(), ec);
    }

    LogCapture capture;
    const auto loaded = store.load<StringList>("list_all_songs_from_server");
    ASSERT_TRUE(loaded.has_value()) << "round " << round;
    // Either list is right, because the child may have completed one or more saves before the
    // kill; a mixture is not.
    EXPECT_TRUE(*loaded == old || *loaded == big) << "round " << round << ": a half-written list";
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 0);
    // Puts the old list back so that the next round starts from the same state.
    ASSERT_TRUE(store.save(old, "list_all_songs_from_server"));
  }
}

TEST_F(DataFileStoreTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  ASSERT_TRUE(store.save(StringList{"a"}, "list"));
  LogCapture capture;
  // The first name would climb out of the data folder and the second list is one item too long, so
  // both saves must fail.
  EXPECT_FALSE(store.save(StringList{"b"}, "../outside"));
  EXPECT_FALSE(store.save(StringList(DataFileStore::MAX_ITEMS + 1, "x"), "list"));
  EXPECT_GE(capture.count_level(LogLevel::ERROR), 2);
  EXPECT_EQ(store.load<StringList>("list"), StringList{"a"});
}

/* THE SERVER LISTS OF THE STORED STATE */

TEST_F(DataFileStoreTest, TheServerListsAnOlderGameKeptInFilesStillRead) {
  // Starts with empty prefs, so the getters find no stored list and turn to the files.
  GamePrefs().open_memory();
  ASSERT_TRUE(store.save(StringList{"a", "b"}, "list_all_songs_from_server"));
  ASSERT_TRUE(store.save(StringList{"c"}, "list_new_songs_from_server"));
  EXPECT_EQ(GameStatic::GetListAllSongsFromServer(), (StringList{"a", "b"}));
  EXPECT_EQ(GameStatic::GetListNewSongsFromServer(), StringList{"c"});
  // Once the store holds a list, that one is read; the file is left as it was.
  ASSERT_TRUE(GameStatic::SetListAllSongsFromServer({"d"}));
  EXPECT_EQ(GameStatic::GetListAllSongsFromServer(), StringList{"d"});
  EXPECT_EQ(store.load<StringList>("list_all_songs_from_server"), (StringList{"a", "b"}));
  // Clears the "d" list so that later tests in this process do not read it.
  GamePrefs().open_memory();
}

}  // namespace
