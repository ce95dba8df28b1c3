// The desktop stand-ins of the platform services.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/main_queue.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/services/analytics.h"
#include "engine/services/game_services.h"
#include "support/temp_data_folder.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so every test gets its own temporary
// folder and starts without an event file.
class AnalyticsTest : public ::testing::Test {
 protected:
  // Reads back what was written to disk, one JSON value per line. A missing file gives an empty
  // list, so the tests check the size before indexing; a line that is not valid JSON makes parse
  // throw, which fails the test.
  std::vector<nlohmann::json> lines() {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_ / engine::JsonLinesAnalytics::FILE_NAME);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  // Must be declared before dir_, because members are initialised in declaration order and dir_ is
  // built from this folder.
  const testsupport::TempFolder folder_{"analytics"};
  const fs::path dir_ = folder_ / "data";  // not made: the writer makes it
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLines) {
  engine::Files files(dir_.string(), "");
  {
    // The block destroys the first writer, so the second one below has to find the existing file
    // and add to it instead of truncating it.
    engine::JsonLinesAnalytics analytics(files);
    analytics.initialize();
    analytics.design_event("FreePlay:PlaySong:song_1");
    analytics.design_event("Ads:ShowAds:NotMain", 1);
  }
  {
    // A later run appends to the same file.
    engine::JsonLinesAnalytics analytics(files);
    analytics.progression_event(engine::ProgressionKind::COMPLETE, "song_13", 98765);
    analytics.ad_event(engine::AdAction::FAILED_SHOW, engine::AdType::REWARDED_VIDEO, "admob", "unit-1");
  }
  const auto events = lines();
  // Three events from the first writer and two from the second.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0]["type"], "initialize");
  EXPECT_EQ(events[1]["name"], "FreePlay:PlaySong:song_1");
  // An event sent without a value has no such key at all, rather than a null or a zero.
  EXPECT_FALSE(events[1].contains("value"));
  EXPECT_EQ(events[2]["value"], 1.0);
  EXPECT_EQ(events[3]["kind"], "complete");
  EXPECT_EQ(events[3]["progression"], "song_13");
  EXPECT_EQ(events[3]["score"], 98765);
  EXPECT_EQ(events[4]["action"], "failed_show");
  EXPECT_EQ(events[4]["ad_type"], "rewarded_video");
  EXPECT_EQ(events[4]["placement"], "unit-1");
  for (const auto& e : events) EXPECT_TRUE(e["time_ms"].is_number_integer());
}

TEST_F(AnalyticsTest, NamesThatAreNotUtf8AreKeptReadable) {
  engine::Files files(dir_.string(), "");
  engine::JsonLinesAnalytics analytics(files);
  // The bytes 0xff and 0xfe cannot occur in UTF-8, and nlohmann's dump throws on such text by
  // default, so the writer has to deal with them.
  analytics.design_event(std::string("SwapCharacter:Unlock:\xff\xfe"));
  const auto events = lines();
  ASSERT_EQ(events.size(), 1u);
  // rfind with position 0 tests for a prefix; what the two bad bytes turn into is left open.
  EXPECT_EQ(events[0]["name"].get<std::string>().rfind("SwapCharacter:Unlock:", 0), 0u);
}

TEST_F(AnalyticsTest, UnwritableDataFolderLogsOnceAndNeverThrows) {
  // A file where the data folder should be: nothing can be created inside it.
  fs::create_directories(dir_);
  const fs::path blocker = dir_ / "blocked";
  // The temporary stream closes at the end of this statement, so the file exists before Files is
  // pointed at it.
  std::ofstream(blocker) << "not a folder";
  engine::Files files(blocker.string(), "");
  engine::JsonLinesAnalytics analytics(files);
  engine::LogCapture log;
  analytics.design_event("a");
  analytics.design_event("b");
  analytics.progression_event(engine::ProgressionKind::FAIL, "song_1");
  // Three events are dropped but one error is logged, so a full session cannot flood the log.
  EXPECT_EQ(log.count(engine::LogLevel::ERROR, "analytics events are dropped"), 1);
}

TEST_F(AnalyticsTest, TheEventFileRotatesAtItsCap) {
  engine::Files files(dir_.string(), "");
  engine::JsonLinesAnalytics analytics(files, 2000);
  // The names alone come to 5090 bytes, more than the 4000 that two files of 2000 can hold, so the
  // file rotates more than once and the oldest events are lost.
  for (int i = 0; i < 200; ++i) analytics.design_event("FreePlay:PlaySong:song_" + std::to_string(i));
  EXPECT_LE(fs::file_size(dir_ / engine::JsonLinesAnalytics::FILE_NAME), 2000u);
  // file_size throws when the file is missing, so this also shows that a rotated file was made.
  EXPECT_LE(fs::file_size(dir_ / (std::string(engine::JsonLinesAnalytics::FILE_NAME) + ".1")), 2000u);
  const auto events = lines();
  ASSERT_FALSE(events.empty());
  // The newest event has to be in the current file, not in the rotated one.
  EXPECT_EQ(events.back()["name"], "FreePlay:PlaySong:song_199");
}

TEST(LocalGameServicesTest, SignInAnswersOnALaterDrainNotInsideTheCall) {
  engine::MainQueue queue;
  engine::LocalGameServices services(queue);
  engine::LogCapture log;
  int answers = 0;
  bool result = false;
  // Counting the answers, and not just noting one, would also catch a callback that runs twice.
  services.sign_in([&](bool ok) {
    ++answers;
    result = ok;
  });
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(services.is_signed_in());
  services.show_leaderboard();  // still signed out: refused with a warning
  EXPECT_TRUE(log.has(engine::LogLevel::WARNING, "not signed in"));
  // The answer was waiting in the queue; draining it runs the callback and brings the signed-in
  // state with it.
  queue.drain();
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(result);
  EXPECT_TRUE(services.is_signed_in());
}

}  // namespace
