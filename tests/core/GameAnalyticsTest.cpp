#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameAnalytics.h"
#include "engine/fs/files.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> LinesOf(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// The menus and the advert manager reach the writer from different places; they must share
// one file handle, and follow the data folder when the app or a test moves it.
TEST(GameAnalyticsTest, EveryCallerSharesOneWriterThatFollowsTheDataFolder) {
  const engine::Files saved = engine::files();
  const testsupport::TempFolder folder("game-analytics");
  const fs::path root = folder.path();
  EXPECT_EQ(&GameAnalytics(), &GameAnalytics());

  engine::files() = engine::Files((root / "one").string(), "");
  GameAnalytics().design_event("FreePlay:PlaySong:song_1");
  GameAnalytics().ad_event(engine::AdAction::SHOW, engine::AdType::INTERSTITIAL, "admob", "unit-1");
  engine::files() = engine::Files((root / "two").string(), "");
  GameAnalytics().design_event("BannerAds:Click-b1");

  const auto one = LinesOf(root / "one" / engine::JsonLinesAnalytics::FILE_NAME);
  const auto two = LinesOf(root / "two" / engine::JsonLinesAnalytics::FILE_NAME);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_NE(one[0].find("FreePlay:PlaySong:song_1"), std::string::npos);
  EXPECT_NE(one[1].find("\"ad\""), std::string::npos);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_NE(two[0].find("BannerAds:Click-b1"), std::string::npos);

  engine::files() = saved;
}
