/*
 * Checks file access under a data folder and an assets folder, using real files, links, fifos and
 * child processes. The fixture points a Files object at two folders inside a temporary one; tests
 * write through it, then look at the disk directly so that its own reads are not the only
 * evidence. Many tests also capture the log, because the number and text of error lines are part
 * of what is promised. Tests that change process-wide state, such as environment variables, the
 * app description or the current Files instance, put it back at the end.
 */
#include "engine/fs/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app_description.h"
#include "engine/log/log.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;
using engine::Files;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// A fresh temporary folder for each test, with an assets folder in it but no data folder. Tests
// that place files in the data folder by hand must create it first.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(assets_);
    // Replaces the placeholder object built with folders that don't exist, so the tests work on
    // the temporary ones.
    files_ = Files(data_, assets_);
  }

  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Makes no folders: if the parent is missing, the stream fails without a word and nothing is
  // written. Create the parent first.
  static void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Every path under the temporary folder, to show that nothing was left behind or escaped.
  std::set<std::string> all_paths() const {
    std::set<std::string> paths;
    // The iterator does not descend into linked folders, so their contents are not listed through
    // the link.
    for (const auto& e : fs::recursive_directory_iterator(tmp_)) paths.insert(fs::relative(e.path(), tmp_).string());
    return paths;
  }

  // The order of these members matters: each path below is built from the one before it.
  const testsupport::TempFolder folder_{"files"};
  const std::string tmp_ = folder_.path();
  const std::string data_ = tmp_ + "/data";  // not made yet: the first write must make it
  const std::string assets_ = tmp_ + "/assets";
  Files files_{"/nonexistent", "/nonexistent"};
};

TEST_F(FilesTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(files_.write_text("song_1.json", "old"));
  ASSERT_TRUE(files_.write_text("song_1.json", "new content"));
  EXPECT_EQ(files_.read_text("song_1.json"), "new content");
  EXPECT_EQ(read_file(data_ + "/song_1.json"), "new content");

  // Zero bytes in the middle and 0xff show that the content is neither cut at a terminator nor
  // treated as text.
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 0xff, 0, 'x'};
  // MusicData does not exist yet, so this write has to create the subfolder as well.
  ASSERT_TRUE(files_.write_bytes("MusicData/song_1.mp3", bytes));
  EXPECT_EQ(files_.read_bytes("MusicData/song_1.mp3"), bytes);

  const std::set<std::string> expected = {"assets", "data", "data/song_1.json", "data/MusicData",
                                          "data/MusicData/song_1.mp3"};
  // An exact comparison of the whole tree: a forgotten temporary file under any name would fail
  // it.
  EXPECT_EQ(all_paths(), expected);
}

TEST_F(FilesTest, AFailedWriteKeepsWhatWasThereAndLeavesNoTemporaryFile) {
  // One way for a write to fail: prepare sets up the obstacle, and check_kept confirms that the
  // data which was in the way is unchanged.
  struct Case {
    const char* name;
    std::string rel;
    std::function<void()> prepare;
    std::function<void()> check_kept;
  };
  const std::vector<Case> cases = {
      {"target is a folder", "scores",
       [&] {
         fs::create_directories(data_ + "/scores");
         write_file(data_ + "/scores/best.txt", "100");
       },
       [&] { EXPECT_EQ(read_file(data_ + "/scores/best.txt"), "100"); }},
      {"parent is a file", "gamedata.dat/inner",
       [&] {
         fs::create_directories(data_);
         write_file(data_ + "/gamedata.dat", "saved");
       },
       [&] { EXPECT_EQ(read_file(data_ + "/gamedata.dat"), "saved"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no data folder, so the obstacle of one cannot affect the next.
    fs::remove_all(data_);
    c.prepare();
    // Taken after prepare and before the write, so any difference later comes from the failed
    // write alone.
    const auto before = all_paths();

    LogCapture capture;
    EXPECT_FALSE(files_.write_text(c.rel, "replacement"));
    // One failure gives one error line, not one for each layer it passes through. The ASSERT also
    // guards the access to the first entry below.
    ASSERT_EQ(capture.count_level(LogLevel::ERROR), 1);
    EXPECT_EQ(capture.entries()[0].tag, "files");
    EXPECT_TRUE(capture.has(LogLevel::ERROR, c.rel));
    c.check_kept();
    EXPECT_EQ(all_paths(), before);
  }
}

TEST_F(FilesTest, UnsafeNamesAreRefusedAndSafeOnesAccepted) {
  // Selects which of the three naming rules a case is tested against. They differ: "a.b" is
  // refused as an id, while "a.b.c" is accepted as a file name, and "a/b" only as a relative path.
  enum class Check { ID, FILE_NAME, RELATIVE_PATH };
  struct Case {
    Check check;
    std::string input;
    bool safe;
  };
  // The ids of 128 and 129 characters sit on either side of the length limit. The id with a zero
  // byte is built with an explicit length of 3, since a plain literal would stop at "a" and be
  // accepted.
  const std::vector<Case> cases = {
      {Check::ID, "song_01-A", true},
      {Check::ID, std::string(128, 'a'), true},
      {Check::ID, std::string(129, 'a'), false},
      {Check::ID, "", false},
      {Check::ID, "..", false},
      {Check::ID, "../x", false},
      {Check::ID, "a/b", false},
      {Check::ID, "a.b", false},
      {Check::ID, "/etc/passwd", false},
      {Check::ID, "a\\b", false},
      {Check::ID, "a b", false},
      {Check::ID, "caf\xc3\xa9", false},
      {Check::ID, std::string("a\0b", 3), false},
      {Check::FILE_NAME, "song_1.json", true},
      {Check::FILE_NAME, "a.b.c", true},
      {Check::FILE_NAME, "", false},
      {Check::FILE_NAME, ".", false},
      {Check::FILE_NAME, "..", false},
      {Check::FILE_NAME, ".hidden", false},
      {Check::FILE_NAME, "trailing.", false},
      {Check::FILE_NAME, "a..b", false},
      {Check::FILE_NAME, "a/b", false},
      {Check::FILE_NAME, "a\\b", false},
      {Check::RELATIVE_PATH, "a/b", true},
      {Check::RELATIVE_PATH, "MusicData/song_1.mp3", true},
      {Check::RELATIVE_PATH, "", false},
      {Check::RELATIVE_PATH, "..", false},
      {Check::RELATIVE_PATH, "../x", false},
      {Check::RELATIVE_PATH, "a/../../x", false},
      {Check::RELATIVE_PATH, tmp_ + "/x", false},
      {Check::RELATIVE_PATH, "/song_1.json", false},
      {Check::RELATIVE_PATH, "a//b", false},
      {Check::RELATIVE_PATH, "a/", false},
      {Check::RELATIVE_PATH, "./a", false},
      {Check::RELATIVE_PATH, "..\\x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    LogCapture capture;
    switch (c.check) {
      case Check::ID: {
        EXPECT_EQ(engine::is_safe_id(c.input), c.safe);
        // The path function must agree with the pure check: a path comes back exactly when the id
        // is accepted.
        const auto path = files_.data_path_for_id(c.input, ".json");
        EXPECT_EQ(path.has_value(), c.safe);
        if (path) {
          EXPECT_EQ(*path, data_ + "/" + c.input + ".json");
        }
        break;
      }
      case Check::FILE_NAME:
        // File names have only the pure check here, which is why the log assertions below leave
        // them out when they are refused.
        EXPECT_EQ(engine::is_safe_file_name(c.input), c.safe);
        break;
      case Check::RELATIVE_PATH:
        EXPECT_EQ(engine::is_safe_relative_path(c.input), c.safe);
        // The write comes first: for an accepted path it creates the file that the read and the
        // existence check below must find.
        EXPECT_EQ(files_.write_text(c.input, "x"), c.safe);
        EXPECT_EQ(files_.read_text(c.input).has_value(), c.safe);
        EXPECT_EQ(files_.exists(c.input), c.safe);
        // Nothing is in the assets folder, so this is false for accepted paths too. It also shows
        // that the file just written to the data folder is not served as an asset.
        EXPECT_EQ(files_.read_asset_text(c.input).has_value(), false);
        break;
    }
    if (c.safe) {
      // For an accepted relative path this also covers the read of a missing asset above, which
      // must not log an error.
      EXPECT_EQ(capture.count_level(LogLevel::ERROR), 0);
    } else if (c.check != Check::FILE_NAME) {
      // The pure checks stay quiet; the functions that refuse say what they refused.
      ASSERT_GE(capture.count_level(LogLevel::ERROR), 1);
      for (const auto& e : capture.entries()) EXPECT_EQ(e.tag, "files");
      // The message is searched for an opening quote followed by the input exactly as given.
      // Inputs that are longer than 128 bytes, or hold a zero byte or a backslash, are left out of
      // that comparison.
      if (c.input.size() <= 128 && c.input.find('\0') == std::string::npos && c.input.find('\\') == std::string::npos) {
        EXPECT_NE(capture.entries()[0].message.find("\"" + c.input), std::string::npos) << capture.entries()[0].message;
      }
    }
  }
  // Neither "../x" nor the absolute path reached the file beside the data folder.
  EXPECT_FALSE(fs::exists(tmp_ + "/x"));
}

TEST_F(FilesTest, MissingFilesReadAsNothingWithoutALogLineButReadErrorsAreLogged) {
  LogCapture capture;
  EXPECT_EQ(files_.read_text("missing.json"), std::nullopt);
  EXPECT_EQ(files_.read_bytes("MusicData/missing.mp3"), std::nullopt);
  EXPECT_EQ(files_.read_asset_text("missing.txt"), std::nullopt);
  EXPECT_FALSE(files_.exists("missing.json"));
  // Removing something that isn't there counts as success, since the file is gone either way.
  EXPECT_TRUE(files_.remove("missing.json"));
  // Covers all five calls above: absence is an ordinary answer, not an error.
  EXPECT_TRUE(capture.entries().empty());

  ASSERT_TRUE(files_.ensure_data_dir());
  // A folder where a file is expected does exist, so reading it is a failure rather than an
  // absence and gets one error line.
  fs::create_directories(data_ + "/folder.json");
  EXPECT_EQ(files_.read_text("folder.json"), std::nullopt);
  EXPECT_EQ(capture.count_level(LogLevel::ERROR), 1);
  EXPECT_TRUE(capture.has(LogLevel::ERROR, "folder.json"));
}

TEST_F(FilesTest, ReadsRefuseWhatIsNotASmallRegularFileBeforeReadingIt) {
  ASSERT_TRUE(files_.ensure_data_dir());
  // Each of these used to be read whole, waited on for ever, or read until memory ran out.
  ASSERT_EQ(::mkfifo((data_ + "/fifo.json").c_str(), 0644), 0);
  // The device never runs out of data and reports a size of zero, so comparing the size with the
  // cap would not stop a read.
  fs::create_symlink("/dev/zero", data_ + "/zero.json");
  {
    // Sparse: three gigabytes that take no disk space and no time to make.
    const int fd = ::open((data_ + "/huge.json").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Extends the length without writing data. The shift is done in off_t because 3 << 30 does not
    // fit a 32-bit int.
    ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);
    ::close(fd);
  }
  fs::create_directories(data_ + "/folder.json");
  write_file(data_ + "/capped.json", std::string(1000, 'x'));

  // A file that must be refused and the largest size the read may accept.
  struct Case {
    const char* rel;
    size_t cap;
  };
  // The first four are refused at the default cap because of their kind or size. The last is an
  // ordinary file of 1000 bytes read with a cap of 999, one byte too few.
  for (const Case& c : {Case{"fifo.json", engine::DEFAULT_READ_CAP}, Case{"zero.json", engine::DEFAULT_READ_CAP},
                        Case{"huge.json", engine::DEFAULT_READ_CAP}, Case{"folder.json", engine::DEFAULT_READ_CAP},
                        Case{"capped.json", 999}}) {
    SCOPED_TRACE(c.rel);
    LogCapture capture;
    EXPECT_EQ(files_.read_text(c.rel, c.cap), std::nullopt);
    EXPECT_EQ(files_.read_bytes(c.rel, c.cap), std::nullopt);
    EXPECT_FALSE(engine::check_regular_file(data_ + "/" + c.rel, c.cap));
    // One line from each of the three calls above, so none of them refuses silently or reports
    // twice.
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 3);
    EXPECT_TRUE(capture.has(LogLevel::ERROR, c.rel));
  }
  // At the cap is still fine, and a missing file is no error.
  LogCapture capture;
  // The cap is inclusive: 1000 bytes pass with a cap of 1000.
  EXPECT_EQ(files_.read_text("capped.json", 1000)->size(), 1000u);
  EXPECT_TRUE(engine::check_regular_file(data_ + "/capped.json", 1000));
  EXPECT_EQ(engine::read_file_bytes(data_ + "/missing.json", 10), std::nullopt);
  EXPECT_TRUE(capture.entries().empty());
}

TEST_F(FilesTest, LinksLeadingOutOfTheDataFolderAreNeitherReadNorWrittenThrough) {
  ASSERT_TRUE(files_.ensure_data_dir());
  // Beside the data folder but still inside the temporary one, so all_paths() would show a file
  // created or removed here.
  const std::string outside = tmp_ + "/outside";
  fs::create_directories(outside);
  write_file(outside + "/secret.json", "theirs");
  // A packed file with the same name as the link made below, so that the fallback has something to
  // return.
  write_file(assets_ + "/notes.json", "shipped");
  // A folder of ours that is a link to somewhere else, and a note file that is one.
  fs::create_symlink(outside, data_ + "/MusicData");
  fs::create_symlink(outside + "/secret.json", data_ + "/notes.json");
  const std::set<std::string> before = all_paths();
  {
    LogCapture capture;
    // The linked folder is in the middle of the path, so checking the last component alone would
    // let this write escape.
    EXPECT_FALSE(files_.write_bytes("MusicData/track.mp3", std::vector<std::uint8_t>(10, 7)));
    EXPECT_FALSE(files_.rename("MusicData/secret.json", "MusicData/taken.json"));
    EXPECT_FALSE(files_.remove("MusicData/secret.json"));
    // The write, the rename and the remove are each refused with the same message, which names the
    // link rather than the file asked for.
    EXPECT_EQ(capture.count(LogLevel::ERROR, data_ + "/MusicData is a link leading out of the data folder"), 3);
  }
  {
    LogCapture capture;
    EXPECT_EQ(files_.read_text("notes.json"), std::nullopt);
    EXPECT_EQ(files_.read_text("MusicData/secret.json"), std::nullopt);
    EXPECT_FALSE(files_.data_has_file("notes.json"));
    EXPECT_EQ(files_.data_or_asset_path("notes.json"), assets_ + "/notes.json") << "the shipped copy serves";
    // Two reads, data_has_file and data_or_asset_path make four lines. The lookup that succeeds
    // with the packed copy still reports the link it passed over.
    EXPECT_EQ(capture.count(LogLevel::ERROR, "a link leads out of the data folder"), 4);
    // Something is there, which a loader may move aside as it does any file it cannot read.
    EXPECT_TRUE(files_.exists("notes.json"));
  }
  EXPECT_EQ(all_paths(), before) << "nothing outside was written, moved or removed";
  EXPECT_EQ(read_file(outside + "/secret.json"), "theirs");

  // Writing a file that is a link replaces the link with the file; its target stays as it was.
  {
    LogCapture capture;
    // Succeeds where the write through MusicData failed: here the link is the final name and can
    // be replaced, while there it was a parent folder.
    EXPECT_TRUE(files_.write_text("notes.json", "ours"));
    EXPECT_TRUE(capture.has(LogLevel::ERROR, "was a link to somewhere else"));
  }
  EXPECT_FALSE(fs::is_symlink(data_ + "/notes.json"));
  EXPECT_EQ(read_file(data_ + "/notes.json"), "ours");
  EXPECT_EQ(read_file(outside + "/secret.json"), "theirs");

  // A link that stays inside is read through, but not written through.
  fs::create_directories(data_ + "/Real");
  write_file(data_ + "/Real/a.json", "inside");
  fs::create_symlink(data_ + "/Real", data_ + "/Alias");
  LogCapture capture;
  EXPECT_EQ(files_.read_text("Alias/a.json"), "inside");
  // Writing is stricter than reading: a linked parent folder is refused even when its target lies
  // inside the data folder.
  EXPECT_FALSE(files_.write_text("Alias/b.json", "x"));
  EXPECT_TRUE(capture.has(LogLevel::ERROR, data_ + "/Alias is a link"));
  EXPECT_FALSE(fs::exists(data_ + "/Real/b.json"));
}

// Leftover names carry the id of the process that made them. The sweep has to tell ids of ended
// processes from those of running ones, so the test uses real children of both kinds.
TEST_F(FilesTest, LeftoversOfStoppedProcessesAreSweptAndARunningCopysAreKept) {
  ASSERT_TRUE(files_.ensure_data_dir());
  // A process that ran and ended, and one that runs until the test lets it go.
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  // _exit ends the child at once, without running destructors or exit handlers. Otherwise the
  // child could delete the temporary folder the parent is still using.
  if (ended == 0) ::_exit(0);
  // Waiting also reaps the child. Until then its id would still belong to a zombie process.
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  // Keeps the second child alive: it blocks reading the pipe until the parent closes the write
  // end.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  const pid_t running = ::fork();
  ASSERT_GE(running, 0);
  // The child first closes its own copy of the write end. With that copy open, the read would
  // never see end of file and the child would never finish.
  if (running == 0) {
    ::close(gate[1]);
    char c;
    // Goes round again only when the read fails, as on a signal. End of file returns 0 and leaves
    // the loop.
    while (::read(gate[0], &c, 1) < 0) {
    }
    ::_exit(0);
  }
  ::close(gate[0]);
  const std::string dead = std::to_string(ended), live = std::to_string(running);
  const std::string self = std::to_string(::getpid());
  fs::create_directories(data_ + "/MusicData");
  fs::create_directories(data_ + "/Level");
  // Two shapes of leftover: a hidden name ending in ".tmp-", an id and a number, and a name ending
  // in an id and ".download". A download name without an id is swept as well.
  const std::vector<std::string> stale = {
      "." + std::string("prefs.json.tmp-") + dead + "-0",
      "Level/.tutorial.json.tmp-" + dead + "-12",
      "MusicData/track.mp3." + dead + ".download",
      "MusicData/old.mp3.download",
      // This process has only just started (as far as the sweep knows): the id is a dead one's.
      ".banner.png.tmp-" + self + "-3",
  };
  // Near misses that must survive: both shapes with the running child's id, a finished download,
  // ordinary and hidden files, and a temporary name whose id is not a number.
  const std::vector<std::string> kept = {
      ".song.json.tmp-" + live + "-4",
      "MusicData/other.mp3." + live + ".download",
      "MusicData/track.mp3",
      "notes.json",
      ".hidden",
      ".x.tmp-notanumber-1",
  };
  for (const auto& rel : stale) write_file(data_ + "/" + rel, "x");
  for (const auto& rel : kept) write_file(data_ + "/" + rel, "x");
  // Nothing is followed out of the folder, and a link is no leftover.
  const std::string outside = tmp_ + "/outside";
  fs::create_directories(outside);
  // Its name and ended id would qualify it for removal. Only its place outside the data folder
  // keeps it.
  write_file(outside + "/.far.json.tmp-" + dead + "-1", "x");
  fs::create_symlink(outside, data_ + "/Linked");
  // The link itself is named like a leftover of the ended process, so its name alone must not be
  // enough to remove it.
  fs::create_symlink(outside + "/.far.json.tmp-" + dead + "-1", data_ + "/.near.json.tmp-" + dead + "-2");

  {
    LogCapture capture;
    // The count covers the five stale files and nothing else, which matches the number in the log
    // line below.
    EXPECT_EQ(files_.sweep_leftovers(), static_cast<int>(stale.size()));
    EXPECT_TRUE(capture.has(LogLevel::INFO, "removed 5 file(s)"));
  }
  for (const auto& rel : stale) EXPECT_FALSE(fs::exists(data_ + "/" + rel)) << rel;
  for (const auto& rel : kept) EXPECT_TRUE(fs::exists(data_ + "/" + rel)) << rel;
  EXPECT_TRUE(fs::exists(outside + "/.far.json.tmp-" + dead + "-1"));
  EXPECT_TRUE(fs::is_symlink(data_ + "/.near.json.tmp-" + dead + "-2"));

  // Once the other copy has ended, its leftovers go too.
  ::close(gate[1]);
  // The child must be reaped before the next sweep, or its id would still be in use.
  ASSERT_EQ(::waitpid(running, nullptr, 0), running);
  // The two files that carried the second child's id, kept by the first sweep, are now leftovers.
  EXPECT_EQ(files_.sweep_leftovers(), 2);
  EXPECT_FALSE(fs::exists(data_ + "/.song.json.tmp-" + live + "-4"));
  EXPECT_FALSE(fs::exists(data_ + "/MusicData/other.mp3." + live + ".download"));
  EXPECT_TRUE(fs::exists(data_ + "/MusicData/track.mp3"));
}

TEST_F(FilesTest, ADownloadNameCarriesThisProcesssId) {
  // The id in the name is what lets a sweep by another copy recognise a download still in
  // progress.
  EXPECT_EQ(Files::download_name("MusicData/a.mp3"), "MusicData/a.mp3." + std::to_string(::getpid()) + ".download");
}

TEST_F(FilesTest, RemoveDeletesAFile) {
  ASSERT_TRUE(files_.write_text("gamedata.dat", "x"));
  EXPECT_TRUE(files_.exists("gamedata.dat"));
  EXPECT_TRUE(files_.remove("gamedata.dat"));
  EXPECT_FALSE(files_.exists("gamedata.dat"));
}

TEST_F(FilesTest, AssetsAreReadFromTheAssetsFolder) {
  fs::create_directories(assets_ + "/charts");
  write_file(assets_ + "/charts/song_1.json", "{}");
  EXPECT_EQ(files_.read_asset_text("charts/song_1.json"), "{}");
  EXPECT_TRUE(files_.asset_exists("charts/song_1.json"));
  // exists() looks only in the data folder, so a packed file does not count.
  EXPECT_FALSE(files_.exists("charts/song_1.json"));
  EXPECT_EQ(files_.asset_path("charts/song_1.json"), assets_ + "/charts/song_1.json");
  EXPECT_EQ(Files().assets_dir(), TAPFALL_ASSETS_DIR);
}

TEST_F(FilesTest, ADataFolderCopyWinsOverTheAssetsOne) {
  fs::create_directories(data_ + "/Sub");
  fs::create_directories(assets_ + "/Sub");
  write_file(assets_ + "/Sub/both.bin", "a");
  write_file(data_ + "/Sub/both.bin", "d");
  write_file(assets_ + "/Sub/packed.bin", "a");
  // The data folder has something under this name, but only a regular file there takes precedence
  // over the assets path.
  fs::create_directories(data_ + "/Sub/folder.bin");  // not a file: the packed copy still serves

  EXPECT_EQ(files_.data_or_asset_path("Sub/both.bin"), data_ + "/Sub/both.bin");
  EXPECT_TRUE(files_.data_has_file("Sub/both.bin"));
  EXPECT_EQ(files_.data_or_asset_path("Sub/packed.bin"), assets_ + "/Sub/packed.bin");
  EXPECT_FALSE(files_.data_has_file("Sub/packed.bin"));
  EXPECT_EQ(files_.data_or_asset_path("Sub/folder.bin"), assets_ + "/Sub/folder.bin");
  // Neither copy: the packed path, whose read then fails.
  EXPECT_EQ(files_.data_or_asset_path("Sub/nothing.bin"), assets_ + "/Sub/nothing.bin");

  LogCapture log;
  EXPECT_EQ(files_.data_or_asset_path("../x.bin"), std::nullopt);
  EXPECT_FALSE(files_.data_has_file("../x.bin"));
  // The two refused calls above log one error between them.
  EXPECT_EQ(log.count_level(LogLevel::ERROR), 1);
}

// Environment variables and the app description belong to the whole process, so both are saved
// first and restored at the end for the tests that follow.
TEST_F(FilesTest, DefaultDataFolderFollowsXdgThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/xdg/data", "/home/ann", "/xdg/data/tapfall"},
      {nullptr, "/home/ann", "/home/ann/.local/share/tapfall"},
      {"", "/home/ann", "/home/ann/.local/share/tapfall"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"relative/data", "/home/ann", "/home/ann/.local/share/tapfall"},
  };
  // The folder's name is the app's: the engine has none of its own.
  const engine::AppDescription saved_description = engine::app_description();
  engine::set_app_description({"Tapfall", "com.tapfall.game", "tapfall"});
  const char* old_xdg = getenv("XDG_DATA_HOME");
  const char* old_home = getenv("HOME");
  // Copied into strings because the pointer from getenv may stop being valid once setenv changes
  // the variable. Afterwards the old pointer is used only to tell whether the variable was set.
  const std::string saved_xdg = old_xdg ? old_xdg : "";
  const std::string saved_home = old_home ? old_home : "";
  for (const auto& c : cases) {
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    setenv("HOME", c.home, 1);
    EXPECT_EQ(Files::default_data_dir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(Files("", assets_).data_dir(), c.expected);
  }
  engine::set_app_description({"Other", "org.example.other", "other-game"});
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  // The same environment now gives another folder, so the name is read from the description at the
  // time of the call.
  EXPECT_EQ(Files::default_data_dir(), "/xdg/data/other-game");
  engine::set_app_description(saved_description);
  // A variable that was unset is unset again rather than set to empty, since code can tell the two
  // apart.
  if (old_xdg) {
    setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  if (old_home) {
    setenv("HOME", saved_home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

TEST_F(FilesTest, TheCurrentInstanceCanBeReplaced) {
  // files() returns a reference to the shared instance, so a copy is kept to put back. The checks
  // in between are EXPECTs, which carry on after a failure and so still reach the restore.
  const Files saved = engine::files();
  engine::files() = Files(data_, assets_);
  EXPECT_TRUE(engine::files().write_text("a.txt", "hi"));
  EXPECT_EQ(read_file(data_ + "/a.txt"), "hi");
  engine::files() = saved;
}

}  // namespace
