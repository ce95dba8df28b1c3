/*
 * Checks that rebuilding the song catalogue from the chart files agrees with the stored catalogue
 * asset, and that a changed or absent chart is reported. The fixture points the shared
 * engine::files() at the shipped assets and restores it after each test; tests that alter a chart
 * do so in a temporary copy of the assets. Each test fills a SongData through UpdateNewSongData,
 * then compares it with the loaded asset or with the controller's id list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catalogue/SongDataAsset.h"
#include "catalogue/SongDataRebuild.h"
#include "core/SongData.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "menus/ListSongController.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;

namespace {

// Ends each entry with a newline, so {"a", "b"} gives "a\nb\n" and an empty list gives "".
// Comparing this text makes a failing test print the differences themselves.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// A copy of the game's catalogue and charts in a folder of its own, used as the assets folder.
class AssetsCopy {
 public:
  AssetsCopy() {
    // This also creates root_ if it is absent. The copy of Level depends on that, because fs::copy
    // makes the target folder but not its parents.
    fs::create_directories(root_ / "catalogue");
    fs::copy(fs::path(TAPFALL_ASSETS_DIR) / "catalogue", root_ / "catalogue", fs::copy_options::recursive);
    fs::copy(fs::path(TAPFALL_ASSETS_DIR) / "Level", root_ / "Level", fs::copy_options::recursive);
  }
  AssetsCopy(const AssetsCopy&) = delete;
  AssetsCopy& operator=(const AssetsCopy&) = delete;

  // Sets a top-level value of the song's chart, by its full or its short key.
  void setChartValue(const std::string& id, const std::string& key, const std::string& value) {
    const fs::path chart = root_ / "Level" / (id + ".json");
    auto text = engine::read_file_text(chart.string(), 1u << 24);
    // An ASSERT in a helper returns from the helper alone, so the calling test would go on with
    // the chart unchanged.
    ASSERT_TRUE(text);
    // The ordered variant keeps the chart's keys in their order when it is written back; a key the
    // chart lacks is added at the end.
    auto json = nlohmann::ordered_json::parse(*text);
    json[key] = value;
    ASSERT_TRUE(engine::Files(chart.parent_path().string(), "").write_text(chart.filename().string(), json.dump()));
  }
  // fs::remove does not treat an absent file as an error, so a mistyped id would pass here
  // silently.
  void removeChart(const std::string& id) { fs::remove(root_ / "Level" / (id + ".json")); }

 private:
  // The copy is the data folder too.
  testsupport::TempDataFolder folder_{"rebuild", "assets", "assets"};
  // Initialised from folder_, so it has to stay declared after it.
  const fs::path root_ = folder_.data();
};

struct RebuildTest : ::testing::Test {
  void SetUp() override {
    // engine::files() is shared by the whole process, so the value found here is put back for the
    // tests that follow.
    saved = engine::files();
    engine::files() = engine::Files("", TAPFALL_ASSETS_DIR);
  }
  void TearDown() override { engine::files() = saved; }
  engine::Files saved;
};

}  // namespace

// A chart renamed without its catalogue entry (or the other way round) fails here.
TEST_F(RebuildTest, TheShippedCatalogueAgreesWithItsRebuildOnEveryFieldTheRebuildWrites) {
  const auto asset = SongDataAsset::load();
  ASSERT_NE(asset, nullptr);
  SongData rebuilt;
  ASSERT_TRUE(ListSongController::UpdateNewSongData(rebuilt));
  ASSERT_EQ(rebuilt.listSong.size(), ListSongController::listSongIds().size());
  // Compared before KeepAuthoredFields changes rebuilt, so this sees the plain result of the
  // rebuild.
  EXPECT_EQ(joined(SongDataRebuild::Differences(*asset, rebuilt)), "");
  // With the hand-written fields carried over, the rebuild is the shipped file itself.
  EXPECT_TRUE(SongDataRebuild::KeepAuthoredFields(rebuilt, *asset).empty());
  EXPECT_EQ(SongDataAsset::write(rebuilt), engine::files().read_asset_text(SongDataAsset::ASSET_PATH).value_or(""));
}

TEST_F(RebuildTest, TheRebuildFollowsTheIdListAndAddsEachSongAsANewRecord) {
  SongData rebuilt;
  // A record already present must be gone afterwards: if it stayed, the size would be one too many
  // and index 0 would not match the first id.
  rebuilt.addSong("stale", "stale", "stale", "stale");
  ASSERT_TRUE(ListSongController::UpdateNewSongData(rebuilt));
  ASSERT_EQ(rebuilt.listSong.size(), ListSongController::listSongIds().size());
  for (size_t i = 0; i < rebuilt.listSong.size(); ++i) {
    const Song& song = *rebuilt.listSong[i];
    EXPECT_EQ(song.id, ListSongController::listSongIds()[i]);
    EXPECT_EQ(song.fileId, song.id);
    EXPECT_FALSE(song.unlock);
    EXPECT_FALSE(song.IsOnline);
    EXPECT_TRUE(song.hasSongData);
    EXPECT_TRUE(song.hasVocal);
    EXPECT_EQ(song.week, 1);
  }
  EXPECT_EQ(rebuilt.listSong.front()->songName, "Tap Along");
  EXPECT_EQ(rebuilt.listSong.front()->singer, "Miss Metro");
  // The search keys come with the record.
  EXPECT_EQ(rebuilt.listSong.front()->songNameUnicode, "Tap Along");
}

TEST_F(RebuildTest, APlantedMismatchBetweenAChartAndTheCatalogueIsNamed) {
  struct Case {
    const char* id;
    const char* key;  ///< as the chart writes it ("a1" is the singer's short key)
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"neon_tide", "songName", "Neon Tied",
       "neon_tide: songName \"Neon Tide\" in the catalogue, \"Neon Tied\" in its chart"},
      {"harbor_lights", "a1", "Captain Squid",
       "harbor_lights: singer \"Captain Quill\" in the catalogue, \"Captain Squid\" in its chart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new copy for each case drops the edit of the case before, which is why exactly one
    // difference line is expected.
    AssetsCopy copy;
    copy.setChartValue(c.id, c.key, c.value);
    const auto asset = SongDataAsset::load();
    ASSERT_NE(asset, nullptr);
    SongData rebuilt;
    ASSERT_TRUE(ListSongController::UpdateNewSongData(rebuilt));
    EXPECT_EQ(joined(SongDataRebuild::Differences(*asset, rebuilt)), std::string(c.expected) + "\n");
    // The rebuilt asset takes the chart's word and keeps the song's hand-written fields.
    SongDataRebuild::KeepAuthoredFields(rebuilt, *asset);
    const auto reread = SongDataAsset::parse(SongDataAsset::write(rebuilt), "rebuilt");
    ASSERT_NE(reread, nullptr);
    // Songs are paired by position, so the rebuild has to keep the asset's order. The edited field
    // is checked on one song, the hand-written fields on all of them.
    for (size_t i = 0; i < reread->listSong.size(); ++i) {
      const Song& was = *asset->listSong[i];
      const Song& now = *reread->listSong[i];
      if (now.id == c.id) {
        EXPECT_EQ(std::string(c.key) == "songName" ? now.songName : now.singer, c.value);
      }
      EXPECT_EQ(now.week, was.week);
      EXPECT_EQ(now.hasVocal, was.hasVocal);
      EXPECT_EQ(now.speedMultipleHard, was.speedMultipleHard);
      EXPECT_EQ(now.opCharacterIcon, was.opCharacterIcon);
    }
  }
}

TEST_F(RebuildTest, AChartThatCannotBeReadLeavesItsSongOutAndTheRebuildIncomplete) {
  AssetsCopy copy;
  copy.removeChart("paper_lanterns");
  engine::LogCapture log;
  SongData rebuilt;
  // False means the list is incomplete, not empty: the songs with readable charts are still added.
  EXPECT_FALSE(ListSongController::UpdateNewSongData(rebuilt));
  EXPECT_EQ(rebuilt.listSong.size(), ListSongController::listSongIds().size() - 1);
  EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "cannot rebuild song paper_lanterns"));
  for (const auto& song : rebuilt.listSong) EXPECT_NE(song->id, "paper_lanterns");
}
