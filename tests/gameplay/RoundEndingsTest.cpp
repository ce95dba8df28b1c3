// The round's endings leave the round through the scene flow: the overlay, a second, the advert
// asked for on the way out, then the next scene, whatever the advert does.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/GameConstants.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "gameplay/GameController.h"
#include "services/AdsManager.h"
#include "services/SceneFlow.h"
#include "support/scripted_ad_network.h"
#include "tests/gameplay/RoundWorld.h"

using roundtest::RoundWorld;

namespace {

struct Ending {
  const char* name;
  void (GameController::*leave)();
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class RoundEnding : public ::testing::TestWithParam<Ending> {};

// An advert that is shown and then never reports its end, from a network that never answers:
// the advert manager's own watchdog is taken out of play (its object switched off once the
// advert is up), so what ends the wait is the round's backstop.
TEST_P(RoundEnding, AnAdvertThatNeverReportsItsEndStillLeavesTheRoundAfterTheBackstop) {
  engine::LogCapture log;  // outlives the world: the next round's audio is dropped when the test ends
  RoundWorld world;
  const int gap = GameConstants::ADS_GAP_SHORT, songs = GameConstants::MIN_SONGS_FOR_ADS;
  GameConstants::ADS_GAP_SHORT = 0;  // how often adverts may come is not what this is about
  GameConstants::MIN_SONGS_FOR_ADS = 0;
  auto owned = std::make_unique<ScriptedAdNetwork>();
  ScriptedAdNetwork* silent = owned.get();
  silent->interstitialReady = true;
  AdsManager::Instance()->SetNetworks(std::move(owned), nullptr);
  world.StartRound("sunrise_drive");
  ASSERT_TRUE(world.WaitForStart());
  const engine::Handle<GameController> round(world.Round());

  (round.get()->*GetParam().leave)();
  world.RunUntil([] { return false; }, 2.0f);
  ASSERT_EQ(silent->interstitialShown, 1) << "the way out asks for an advert";
  AdsManager::Instance()->node()->set_active(false);  // the manager answers no more
  EXPECT_FALSE(world.RunUntil([&] { return !round; }, scene_flow::AD_BACKSTOP_SECONDS - 5.0f))
      << "a shown advert holds the way out while it may still end...";
  EXPECT_TRUE(world.RunUntil([&] { return !round; }, 10.0f)) << "...and no longer than the backstop";
  EXPECT_TRUE(log.has(engine::LogLevel::WARNING, "the advert never reported its end"));

  AdsManager::Instance()->node()->set_active(true);
  AdsManager::Instance()->SetNetworks(nullptr, nullptr);
  GameConstants::ADS_GAP_SHORT = gap;
  GameConstants::MIN_SONGS_FOR_ADS = songs;
}

INSTANTIATE_TEST_SUITE_P(TheWaysOut, RoundEnding,
                         ::testing::Values(Ending{"GoToHome", &GameController::GoToHome},
                                           Ending{"NextLevel", &GameController::NextLevel}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
