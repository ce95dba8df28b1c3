/*
 * Loads the shipped song catalogue and compares it with a fixed table, then feeds the loader and
 * parser broken input. An unusable shipped file must still yield the built-in songs, while a bad
 * entry costs only itself and each problem is logged. Tests that load from a chosen folder swap
 * the global engine::files() and put it back, since other tests in the process share it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalogue/SongDataAsset.h"
#include "core/BuiltInSongs.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "support/temp_data_folder.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// One expected catalogue row; its position in the table matters, because songs are compared index
// by index.
struct Expected {
  const char* id;
  int week;
  const char* songName;
  const char* singer;
  bool hasVocal;
  float easy, normal, hard;
};

TEST(SongDataAssetTest, TheBuiltInCatalogueHoldsOurSongsInOrder) {
  const std::vector<Expected> expected = {
      {"tutorial", 0, "Tap Along", "Miss Metro", false, 0.8f, 1.0f, 1.2f},
      {"sunrise_drive", 1, "Sunrise Drive", "Lio Vant", true, 0.9f, 1.0f, 1.25f},
      {"paper_lanterns", 1, "Paper Lanterns", "Mai Thu", true, 0.9f, 1.0f, 1.2f},
      {"neon_tide", 1, "Neon Tide", "Lio Vant", true, 0.9f, 1.1f, 1.3f},
      {"harbor_lights", 2, "Harbor Lights", "Captain Quill", true, 0.9f, 1.0f, 1.25f},
      {"clockwork_heart", 2, "Clockwork Heart", "Ada Spindle", false, 1.0f, 1.1f, 1.35f},
      {"midnight_market", 2, "Midnight Market", "Mai Thu & Lio Vant", true, 1.0f, 1.1f, 1.3f},
  };
  // The first folder is for saved data and is left empty; the second is where assets are read
  // from.
  engine::Files assets("", TAPFALL_ASSETS_DIR);
  const engine::Files saved = engine::files();
  engine::files() = assets;
  LogCapture capture;
  const auto data = SongDataAsset::load();
  // Restored before the first assertion, because a failed ASSERT leaves the test at once and would
  // skip it.
  engine::files() = saved;
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(capture.count_level(LogLevel::ERROR), 0);
  ASSERT_EQ(data->listSong.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Song& song = *data->listSong[i];
    const Expected& e = expected[i];
    EXPECT_EQ(song.id, e.id);
    // Ties the built-in id list to the catalogue order, so reordering one without the other fails
    // here.
    EXPECT_EQ(song.id, BuiltInSongs::ids()[i]) << "the built-in ids follow the asset";
    EXPECT_EQ(song.week, e.week) << e.id;
    EXPECT_EQ(song.songName, e.songName);
    EXPECT_EQ(song.singer, e.singer);
    EXPECT_EQ(song.songNameUnicode, e.songName);
    EXPECT_EQ(song.hasVocal, e.hasVocal) << e.id;
    EXPECT_FLOAT_EQ(song.speedMultipleEasy, e.easy) << e.id;
    EXPECT_FLOAT_EQ(song.speedMultiple, e.normal) << e.id;
    EXPECT_FLOAT_EQ(song.speedMultipleHard, e.hard) << e.id;
    EXPECT_TRUE(song.hasSongData) << e.id;
    EXPECT_FALSE(song.IsOnline) << e.id;
    // These songs have no separate file name, so the id serves as one.
    EXPECT_EQ(song.getFileName(), e.id);
    EXPECT_EQ(song.opCharacterIcon, std::string("Pictures/songs/") + e.id + ".png");
    EXPECT_TRUE(engine::is_safe_relative_path(song.myCharacterIcon)) << e.id;
  }
  EXPECT_EQ(BuiltInSongs::ids().size(), expected.size());
  EXPECT_EQ(BuiltInSongs::defaultUnlockIds(), std::vector<std::string>{"tutorial"});
}

TEST(SongDataAssetTest, AnUnusableShippedCatalogueKeepsTheBuiltInSongsAndSaysWhy) {
  namespace fs = std::filesystem;
  const testsupport::TempFolder folder("catalogue");
  const fs::path dir = folder.path();
  fs::create_directories(dir / "catalogue");
  // The real catalogue is the base for the oversized case, so that its content stays valid and
  // only its size is wrong.
  std::ifstream in(std::string(TAPFALL_ASSETS_DIR) + "/catalogue/song_data.json", std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), {});
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      // Still a valid catalogue, only past the cap.
      {"over its cap", shipped + std::string((4u << 20) + 1 - shipped.size(), ' '), "limit of 4194304"},
      {"not a catalogue", "{\"songs\": 3}", "no \"songs\" array"},
      {"missing", "", "cannot read the catalogue asset"},
  };
  const engine::Files saved = engine::files();
  engine::files() = engine::Files("", dir.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's file; the "missing" case relies on this, since it writes none.
    fs::remove(dir / "catalogue/song_data.json");
    // The temporary stream closes at the end of the statement, so the text is fully written before
    // load opens the file.
    if (!c.text.empty()) std::ofstream(dir / "catalogue/song_data.json", std::ios::binary) << c.text;
    LogCapture capture;
    const auto data = SongDataAsset::load();
    ASSERT_NE(data, nullptr);
    std::vector<std::string> ids;
    for (const auto& song : data->listSong) ids.push_back(song->id);
    EXPECT_EQ(ids, BuiltInSongs::ids());
    EXPECT_EQ(data->listSong.front()->songName, "Tap Along");
    // Two errors are expected: this one gives the cause, the next says that the built-in copy was
    // used.
    EXPECT_TRUE(capture.has(LogLevel::ERROR, c.why));
    EXPECT_TRUE(capture.has(LogLevel::ERROR, "the built-in songs are read from the copy built into the game"));
  }
  engine::files() = saved;
}

TEST(SongDataAssetTest, FieldsLeftOutKeepTheRecordDefaults) {
  const auto data = SongDataAsset::parse(R"({"songs": [{"id": "only_id"}]})", "test");
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->listSong.size(), 1u);
  const Song& song = *data->listSong[0];
  // The defaults differ by field: week 1, vocals on, speed 1.0, but no song data.
  EXPECT_EQ(song.week, 1);
  EXPECT_TRUE(song.hasVocal);
  EXPECT_FALSE(song.hasSongData);
  EXPECT_FLOAT_EQ(song.speedMultiple, 1.0f);
}

TEST(SongDataAssetTest, BadCataloguesAndBadEntriesAreLoggedAndLeftOut) {
  // In order: no text, text that is not JSON, a root that is not an object, "songs" of the wrong
  // type, and no "songs" at all.
  for (const char* text : {"", "not json", "[]", R"({"songs": {}})", R"({"other": []})"}) {
    LogCapture capture;
    EXPECT_EQ(SongDataAsset::parse(text, "test"), nullptr) << text;
    EXPECT_EQ(capture.count_level(LogLevel::ERROR), 1) << text;
  }
  LogCapture capture;
  const auto data = SongDataAsset::parse(R"({"songs": [
      {"id": "good"}, 5, {"id": "../up"}, {"id": "good"}, {"songName": "no id"},
      {"id": "pic", "opCharacterIcon": "/etc/passwd"}, {"id": "file", "fileId": "a/b"}]})",
                                         "test");
  ASSERT_NE(data, nullptr);
  // Five entries go: the number 5, the id that climbs out, the second "good", the one without an
  // id, and the one whose fileId holds a slash.
  ASSERT_EQ(data->listSong.size(), 2u);
  EXPECT_EQ(data->listSong[0]->id, "good");
  EXPECT_EQ(data->listSong[1]->id, "pic");
  // A bad picture path is only blanked and the song stays, unlike a bad id or fileId.
  EXPECT_EQ(data->listSong[1]->opCharacterIcon, "");
  // Five errors for the dropped entries and one for the blanked picture.
  EXPECT_EQ(capture.count_level(LogLevel::ERROR), 6);

  LogCapture missing;
  // Asking for a different, absent file gives null; the built-in songs do not step in here.
  EXPECT_EQ(SongDataAsset::load("catalogue/no_such_file.json"), nullptr);
  EXPECT_TRUE(missing.has(LogLevel::ERROR, "no_such_file.json"));
}

}  // namespace
