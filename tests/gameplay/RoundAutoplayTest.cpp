// Whole rounds played by the autoplay driver, headless, checked against what the scoring rules
// give for each chart, worked out here from the chart file itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "gameplay/RoundAutoplay.h"
#include "tests/gameplay/RoundWorld.h"

using roundtest::RoundWorld;

namespace {

/* THE RULES, FROM THE CHART FILE */

std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(TAPFALL_ASSETS_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The note file's two-letter keys, expanded one after the other in the file format's order.
std::string ExpandKeys(std::string text) {
  const std::pair<const char*, const char*> steps[] = {
      {"a1", "singer"},        {"b1", "start_time"}, {"c1", "min_length"}, {"d1", "max_length"}, {"e1", "num_note"},
      {"f1", "playerSection"}, {"g1", "track_1"},    {"h1", "note_id"},    {"i1", "sub_size_y"}, {"k1", "size_y"},
      {"l1", "extra_notes"},   {"n1", "length"},     {"o1", "notes"},      {"p1", "num"}};
  for (const auto& [from, to] : steps) {
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + std::string(from).size())
      out += text.substr(pos, hit - pos) + to;
    text = out + text.substr(pos);
  }
  return text;
}

struct Expected {
  int playerBoxes = 0;
  int score = 0;
};

// Every player box hit PERFECT at its time and every long box held to its end. The run of
// PERFECT hits grows with each hit; a short box scores (run + 2) + 1 + difficulty at its hit, a
// long one ceil(height / 1.6) + (run at its end + 2) + difficulty when its top passes the line.
// A hit and a hold's end at the same moment: the hit counts first.
Expected Rules(const std::string& songId, int difficulty, float speedMultiple) {
  static const char* const SUFFIX[] = {"-easy", "", "-hard"};
  const nlohmann::json chart =
      nlohmann::json::parse(ExpandKeys(ReadAsset("Level/" + songId + SUFFIX[difficulty] + ".json")));
  const float speed = (8.0f + chart.value("speed_offset", 0.0f)) * speedMultiple;
  const int numNote = chart.value("num_note", 0);
  struct Event {
    double time;
    int order;  // 0 a hit, 1 the end of a hold
    float height;
  };
  std::vector<Event> events;
  int spawned = 0;
  for (const auto& segment : chart["track_1"])
    for (const auto& row : segment["notes"]) {
      if (row.empty()) continue;
      const double rowTime = row[0]["start_time"].get<float>();  // a row stands on one line
      for (const auto& section : row) {
        if (spawned++ >= numNote) break;
        if (!section["playerSection"].get<bool>()) continue;
        const float height = std::max(section["length"].get<float>() * speed, 1.6f);
        events.push_back({rowTime, 0, height});
        if (height >= 2.8f) events.push_back({rowTime + height / speed, 1, height});
      }
    }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.time < b.time || (a.time == b.time && a.order < b.order);
  });
  Expected e;
  int run = 0;
  for (const Event& ev : events) {
    const bool isLong = ev.height >= 2.8f;
    if (ev.order == 0) {
      ++run;
      ++e.playerBoxes;
      if (!isLong) e.score += (run + 2) + 1 + difficulty;
    } else {
      e.score += static_cast<int>(std::ceil(ev.height / 1.6f)) + (run + 2) + difficulty;
    }
  }
  return e;
}

/* PLAYING */

RoundReport PlayToTheEnd(RoundWorld& world, RoundAutoplay& autoplay, float maxSeconds = 240) {
  world.RunUntil([&] { return autoplay.finished(); }, maxSeconds);
  return autoplay.report();
}

class EveryChart : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(EveryChart, AutoplayHitsEveryPlayerBoxPerfectAndScoresByTheRules) {
  const auto [songId, difficulty] = GetParam();
  RoundWorld world;
  RoundAutoplay autoplay(world.engine);
  GameController* round = world.StartRound(songId, difficulty);
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(world.WaitForStart()) << "the song's audio never loaded";
  const float multiple = round->SpeedMultiple();

  const RoundReport report = PlayToTheEnd(world, autoplay);

  ASSERT_TRUE(autoplay.finished()) << "the round did not end";
  EXPECT_TRUE(report.songEnded) << FormatRoundReport(report);
  const Expected expected = Rules(songId, difficulty, multiple);
  EXPECT_EQ(report.judgements[0], expected.playerBoxes) << FormatRoundReport(report);
  EXPECT_EQ(report.judgements[1] + report.judgements[2] + report.judgements[3], 0) << FormatRoundReport(report);
  EXPECT_EQ(report.misses, 0);
  EXPECT_EQ(report.score, expected.score) << FormatRoundReport(report);
  EXPECT_FLOAT_EQ(report.accuracy, 100.0f);
  EXPECT_EQ(report.stars, 3);
}

std::string ChartName(const ::testing::TestParamInfo<EveryChart::ParamType>& info) {
  static const char* const NAMES[] = {"easy", "normal", "hard"};
  return std::string(std::get<0>(info.param)) + "_" + NAMES[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryChart,
                         ::testing::Combine(::testing::Values("tutorial", "sunrise_drive", "paper_lanterns",
                                                              "neon_tide", "harbor_lights", "clockwork_heart",
                                                              "midnight_market"),
                                            ::testing::Values(0, 1, 2)),
                         ChartName);

}  // namespace
