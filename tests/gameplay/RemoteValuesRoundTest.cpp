// A configuration answer that asks for absurd numbers, then a whole round: the round must play
// and score exactly as one with the game's own values (a best score, once stored, never falls).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/GameConstants.h"
#include "engine/log/log.h"
#include "gameplay/RoundAutoplay.h"
#include "remote/RemoteConfig.h"
#include "support/remote_world.h"
#include "tests/gameplay/RoundWorld.h"

using roundtest::RoundWorld;

namespace {

class AnsweringService : public engine::RemoteConfigService {
 public:
  std::map<std::string, std::string, std::less<>> values;
  bool is_ready() const override { return true; }
  std::string get_value(std::string_view key, std::string_view def) const override {
    const auto it = values.find(key);
    return it != values.end() ? it->second : std::string(def);
  }
};

RoundReport PlayTutorial() {
  RoundWorld world;
  RoundAutoplay autoplay(world.engine);
  GameController* round = world.StartRound("tutorial", 1);
  EXPECT_NE(round, nullptr);
  EXPECT_TRUE(world.WaitForStart()) << "the song's audio never loaded";
  world.RunUntil([&] { return autoplay.finished(); }, 240);
  EXPECT_TRUE(autoplay.finished()) << "the round did not end";
  return autoplay.report();
}

TEST(RemoteValuesRound, ARoundAfterAbsurdRemoteNumbersScoresAsWithTheBuiltInOnes) {
  const RoundReport builtIn = PlayTutorial();
  ASSERT_TRUE(builtIn.songEnded) << FormatRoundReport(builtIn);

  ConstantsSnapshot constants;
  auto service = std::make_shared<AnsweringService>();
  // What hostile servers sent, and for every other number a value just past what a round takes.
  service->values = {
      {"DBSPEED", "99999999999999999999"},
      {"LINEPOSY", "1e6"},
      {"DTPMUSIC", "1e30"},
      {"MINTCF", "1e-45"},
      {"MAXHEL", "2147483648"},
      {"DBSIZE", "inf"},
      {"DTCDEF", "nan"},
      {"OBOXT", "-inf"},
      {"MINDCF", "1e9"},
      {"MINTSOAMN", "-1"},
      {"MAXHLNC", "1000000"},
      {"HINSAM", "-5"},
      {"HDCSAM", "2147483647"},
      {"ISOPNINTU", "7"},
      {"NSTUSONG", "4"},
      {"NATUSONG", "0"},
  };
  RemoteConfig::SetService(service);
  {
    engine::LogCapture logs;
    RemoteConfig::LoadNewConfig();
    for (const auto& [key, text] : service->values)
      EXPECT_EQ(logs.count(engine::LogLevel::WARNING, "the value of " + key + " is out of range"), 1) << key;
  }
  const RoundReport afterwards = PlayTutorial();
  RemoteConfig::SetService(nullptr);

  EXPECT_TRUE(afterwards.songEnded) << FormatRoundReport(afterwards);
  EXPECT_EQ(afterwards.score, builtIn.score) << FormatRoundReport(afterwards);
  EXPECT_EQ(afterwards.judgements, builtIn.judgements) << FormatRoundReport(afterwards);
  EXPECT_EQ(afterwards.misses, builtIn.misses) << FormatRoundReport(afterwards);
  EXPECT_EQ(afterwards.stars, builtIn.stars);
}

}  // namespace
