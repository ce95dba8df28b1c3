// The advertising manager driven through the simulated networks: every outcome a network can
// give, for interstitials, rewarded videos and the banner, on a driven clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catalogue/PlayCounter.h"
#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/services/analytics.h"
#include "engine/services/app_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "services/AdsManager.h"
#include "services/BannerAds.h"
#include "services/BannerArea.h"
#include "services/SimulatedAdNetwork.h"
#include "support/scripted_ad_network.h"
#include "support/temp_data_folder.h"
#include "ui/AlphaLoading.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// One simulated frame. Run() turns seconds into a count of these steps, so time in the tests
// passes only through stepped frames.
constexpr float FRAME = 1.0f / 60.0f;

// Each test gets its own engine, data folder and list of endings, because gtest builds a new
// fixture per test. What is static (the stored preferences, the manager's handle and the two
// banner ratios) outlives the fixture and is reset by hand around each test.
struct AdsManagerTest : ::testing::Test {
  // Runs once the engine member exists. The manager's handle is cleared so that Instance() does
  // not answer with one made by an earlier test, and the preferences start empty so that no stored
  // flag or play count carries over.
  void SetUp() override {
    GamePrefs().open_memory();
    AdsManager::ins.reset();
    BannerArea::heightDivideWidth = 0;
    BannerArea::houseBannerHeightDivideWidth = 0;
  }
  // Runs while the engine is still alive. It empties the preferences and ratios again, so a test
  // that stored "adverts removed" or left a banner up cannot affect whatever runs next in the same
  // process.
  void TearDown() override {
    GamePrefs().open_memory();
    BannerArea::heightDivideWidth = 0;
    BannerArea::houseBannerHeightDivideWidth = 0;
  }

  // A manager on simulated networks scripted by `items` ("A=finished,B=none"), started.
  AdsManager* Simulated(const std::string& items) {
    // Apply() reports a bad item through `error`, which fails the test with its text. The networks
    // are installed before the first frame, and the two frames then let the manager start and ask
    // for its first loads before the test makes a request.
    SimulatedAdsSetup setup;
    std::string error;
    EXPECT_TRUE(setup.Apply(items, error)) << error;
    AdsManager* m = AdsManager::Instance();
    InstallSimulatedNetworks(*m, setup);
    eng.step_frames(2, FRAME);
    return m;
  }
  // The cast is to a reference, so a network of another class throws std::bad_cast and fails the
  // test instead of giving a null pointer. Use it only after simulated networks were installed.
  SimulatedAdNetwork& Net(AdsManager* m, int index) { return dynamic_cast<SimulatedAdNetwork&>(m->network(index)); }
  // Adding 0.5 before the cast rounds to the nearest frame, since float division may land just
  // under a whole number: 0.05 s is three frames, never two. A time shorter than half a frame
  // steps nothing.
  void Run(float seconds) { eng.step_frames(static_cast<int>(seconds / FRAME + 0.5f), FRAME); }
  // Returns a callback that appends its label to `endings`, so a test can check which actions ran,
  // how often and in what order. Only the pointer is captured, so pass string literals, which
  // outlive any late callback.
  std::function<void()> record(const char* what) {
    return [this, what] { endings.emplace_back(what); };
  }
  // The ad events written to analytics.jsonl, as "action type network placement".
  std::vector<std::string> AdLines() {
    // Reads the file from its beginning on each call, so the result covers the whole test so far
    // and not just the latest request. If nothing has been written, the loop never runs and the
    // list is empty.
    std::vector<std::string> out;
    std::ifstream in(dir / engine::JsonLinesAnalytics::FILE_NAME);
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line);
      if (j["type"] == "ad")
        out.push_back(j["action"].get<std::string>() + " " + j["ad_type"].get<std::string>() + " " +
                      j["network"].get<std::string>() + " " + j["placement"].get<std::string>());
    }
    return out;
  }
  // Reads the same file as AdLines() but keeps the names of the design events, in the order they
  // were written.
  std::vector<std::string> DesignLines() {
    std::vector<std::string> out;
    std::ifstream in(dir / engine::JsonLinesAnalytics::FILE_NAME);
    for (std::string line; std::getline(in, line);) {
      const auto j = nlohmann::json::parse(line);
      if (j["type"] == "design") out.push_back(j["name"].get<std::string>());
    }
    return out;
  }

  engine::Engine eng;
  testsupport::TempDataFolder folder{"ads", "", ""};
  // Initialised from `folder`, so it must stay declared after it: members are built in declaration
  // order.
  const fs::path dir = folder.data();
  // Filled by the callbacks from record(). Tests compare the whole list, so an extra or repeated
  // ending fails as surely as a missing one.
  std::vector<std::string> endings;
};

// The expected lines use the format AdLines() builds: action, type, network, placement. The first
// network is written as "admob" with the unit id as its placement.
const std::string REWARDED_A = std::string("show rewarded_video admob ") + AdsManager::REWARDED_UNIT_ID;
const std::string REWARDED_B = "show rewarded_video network-b rewardedVideo";
const std::string INTERSTITIAL_A = std::string("show interstitial admob ") + AdsManager::INTERSTITIAL_UNIT_ID;
// For the second network's interstitial the placement is its game id, unlike its rewarded video,
// which has a placement name.
const std::string INTERSTITIAL_B = std::string("show interstitial network-b ") + AdsManager::SECOND_NETWORK_GAME_ID;
// When no network has an advert, the failure is booked once, against the first network and its
// unit, even though the second was also without one.
const std::string NO_INTERSTITIAL = std::string("failed_show interstitial admob ") + AdsManager::INTERSTITIAL_UNIT_ID;
const std::string NO_REWARDED = std::string("failed_show rewarded_video admob ") + AdsManager::REWARDED_UNIT_ID;

/* REWARDED VIDEOS */

struct RewardedCase {
  // Becomes part of the gtest case name through the lambda at the end of the table, so it must be
  // unique there and hold only letters, digits and underscores.
  const char* name;
  const char* script;
  const char* ending;            // the one action that runs
  // Compared with a tolerance of 0.2 s. A value of 0 stands for a request that ends inside the
  // call or within the first few frames.
  float endsAfter;               // real seconds from the request (about)
  std::vector<std::string> ads;  // the ad events written
};

class RewardedOutcome : public AdsManagerTest, public ::testing::WithParamInterface<RewardedCase> {};

// Runs one scripted request to its end, then keeps the clock going to show that the request is
// truly over. It checks the callbacks, the panel, the manager's own state, the overlay and the
// analytics file, because each of them could be left behind separately.
TEST_P(RewardedOutcome, ExactlyOneActionRunsTheOverlayGoesAndTheEventIsWritten) {
  const RewardedCase& c = GetParam();
  LogCapture log;
  AdsManager* m = Simulated(c.script);
  m->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  float waited = 0;
  // Polls every 0.05 s and gives up after 60 s, so a request that never ends fails the assertion
  // below instead of hanging. The watchdog time has to stay under this bound, or the no-answer
  // cases would stop too early.
  while (endings.empty() && waited < 60) {
    Run(0.05f);
    waited += 0.05f;
  }
  // Longer than the watchdog, so a watchdog left armed after a normal ending would fire in this
  // stretch and add a second entry to `endings`.
  Run(AdsManager::FULL_SCREEN_WATCHDOG_SECONDS + 5);  // nothing more may follow
  ASSERT_EQ(endings, std::vector<std::string>{c.ending});
  EXPECT_NEAR(waited, c.endsAfter, 0.2f);
  EXPECT_FALSE(SimulatedAdNetwork::AnyShowing());
  EXPECT_FALSE(m->IsShowingFullScreen());
  EXPECT_EQ(AlphaLoading::Current(), nullptr) << "the loading overlay is gone";
  EXPECT_EQ(AdLines(), c.ads);
}

const float SHOW = SimulatedAdNetwork::SHOW_SECONDS;
const float WATCHDOG = AdsManager::FULL_SCREEN_WATCHDOG_SECONDS;

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedOutcome,
    ::testing::Values(
        RewardedCase{"FirstFinished", "A=finished", "success", SHOW + 0.1f, {REWARDED_A}},
        RewardedCase{"FirstSkipped", "A=skipped", "skip", SHOW, {}},
        RewardedCase{"FirstClosed", "A=closed", "skip", SHOW, {}},
        RewardedCase{"FirstNeverAnswers", "A=no-answer", "failure", WATCHDOG, {}},
        RewardedCase{"FirstFailsToShow", "A=fail-to-show", "failure", 0, {}},
        RewardedCase{"FirstNotReadySecondFinished", "A=none,B=finished", "success", SHOW + 0.1f, {REWARDED_B}},
        RewardedCase{"FirstFailsToLoadSecondSkipped", "A=fail-to-load,B=skipped", "skip", SHOW, {}},
        RewardedCase{"SecondNeverAnswers", "B=no-answer", "failure", WATCHDOG, {}},
        RewardedCase{"SecondFailsToShow", "B=fail-to-show", "failure", 0, {}},
        RewardedCase{"NoVideoFirstInterstitialStandsIn", "A.interstitial=finished", "success", SHOW, {INTERSTITIAL_A}},
        RewardedCase{"NoVideoSecondInterstitialStandsIn", "B.interstitial=closed", "success", SHOW, {INTERSTITIAL_B}},
        RewardedCase{"StandInNeverAnswers", "A.interstitial=no-answer", "failure", WATCHDOG, {INTERSTITIAL_A}},
        RewardedCase{"StandInFailsToShow", "A.interstitial=fail-to-show", "failure", 0, {INTERSTITIAL_A}},
        RewardedCase{"SecondStandInFailsToShow", "B.interstitial=fail-to-show", "failure", 0, {INTERSTITIAL_B}},
        RewardedCase{"NothingAnywhere", "A=none,B=none", "failure", 0, {NO_REWARDED}},
        RewardedCase{"EverythingFailsToLoad", "A=fail-to-load,B=fail-to-load", "failure", 0, {NO_REWARDED}}),
    [](const ::testing::TestParamInfo<RewardedCase>& info) { return std::string(info.param.name); });

// Pins the short wait between the advert leaving the screen and the reward. Skips and failures
// have no such wait in the table above.
TEST_F(AdsManagerTest, ARewardComesATenthOfASecondAfterTheVideoNotAtOnce) {
  AdsManager* m = Simulated("A=finished");
  m->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  // Stops 0.05 s after the video's end, halfway through the wait: the panel is already gone but no
  // action has run. The next 0.1 s brings the total to 0.15 s, past the tenth of a second.
  Run(SHOW + 0.05f);
  EXPECT_FALSE(SimulatedAdNetwork::AnyShowing());
  EXPECT_TRUE(endings.empty());
  Run(0.1f);
  EXPECT_EQ(endings, std::vector<std::string>{"success"});
}

// The panel is a root node that stays through a scene load, and so does the manager that waits for
// its ending. Otherwise a scene change during an advert would lose the player's reward.
TEST_F(AdsManagerTest, ASimulatedAdvertCoversTheScreenLabelledAsSuchAndOutlivesASceneChange) {
  engine::register_scene("AdsManagerPanelTest", [] { engine::create_node("Thing"); });
  AdsManager* m = Simulated("B=finished");
  m->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  engine::Node* panel = eng.tree().find_root(SimulatedAdNetwork::PANEL_NAME);
  // An assertion and not an expectation, because the next lines dereference the panel.
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->find("Background")->rect_transform() != nullptr);
  EXPECT_EQ(panel->find("Caption")->get_component<engine::Text>()->text,
            "Simulated rewarded video, network B (finished)");
  // The scene is replaced while the advert is still up, before any frame has been stepped since
  // the request.
  ASSERT_TRUE(eng.tree().load_scene_now("AdsManagerPanelTest"));
  Run(SHOW + 0.5f);
  EXPECT_EQ(endings, std::vector<std::string>{"success"});
  EXPECT_EQ(eng.tree().find_root(SimulatedAdNetwork::PANEL_NAME), nullptr);
}

// Uses a network whose answers the test sends by hand, so that it can deliver them late and
// repeatedly. Once a request has ended, its callbacks must not be reachable by a later load
// failure or another ending.
TEST_F(AdsManagerTest, ALoadFailureAfterASuccessRunsNoStaleFailure) {
  auto owned = std::make_unique<ScriptedAdNetwork>();
  // The manager takes ownership in SetNetworks(), so a plain pointer is kept first to drive the
  // network. It is valid only while the manager holds that network.
  ScriptedAdNetwork* net = owned.get();
  AdsManager* m = AdsManager::Instance();
  // A null second network is allowed: the manager then has just the first to ask.
  m->SetNetworks(std::move(owned), nullptr);
  eng.step_frames(2, FRAME);
  m->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  net->EndRewarded(engine::RewardedResult::FINISHED);
  // Well past the tenth of a second the reward waits, so "success" has run before the stray
  // answers arrive.
  Run(0.5f);
  // The reload after the video fails, and the network repeats its ending.
  net->events.rewarded_failed_to_load("no fill");
  // These two arrive with no request pending. Each would add "failure" or "skip" to the list if
  // the manager still kept the old callbacks.
  net->SendRewardedEnd(engine::RewardedResult::FAILED);
  net->SendRewardedEnd(engine::RewardedResult::SKIPPED);
  Run(1);
  EXPECT_EQ(endings, std::vector<std::string>{"success"});
}

// Being ready is not a promise to show. The manager must act on the result of the show call itself
// and move on to the second network, for rewarded videos and interstitials alike.
TEST_F(AdsManagerTest, ANetworkThatSaysReadyButRefusesToShowHandsTheRequestToTheNext) {
  auto first = std::make_unique<ScriptedAdNetwork>();
  auto second = std::make_unique<ScriptedAdNetwork>();
  ScriptedAdNetwork* a = first.get();
  ScriptedAdNetwork* b = second.get();
  // The first network goes on reporting that it is ready, so only its refusal can send the request
  // onwards.
  a->refuseShow = true;
  a->interstitialReady = b->interstitialReady = true;
  AdsManager* m = AdsManager::Instance();
  m->SetNetworks(std::move(first), std::move(second));
  eng.step_frames(2, FRAME);
  m->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  // No frame has run since the request, so the handover took place inside the call.
  ASSERT_TRUE(b->rewardedOnScreen);
  b->EndRewarded(engine::RewardedResult::SKIPPED);
  std::vector<bool> decisions;
  // Asked straight after the skipped video, with no time in between, and still accepted: a skipped
  // rewarded video does not restart the gap between interstitials.
  m->ShowAdsAndLoading(
      true, [&](bool s) { decisions.push_back(s); }, record("closed"));
  ASSERT_TRUE(b->interstitialOnScreen);
  b->CloseInterstitial();
  Run(0.5f);
  EXPECT_EQ(decisions, std::vector<bool>{true});
  EXPECT_EQ(endings, (std::vector<std::string>{"skip", "closed"}));
  EXPECT_EQ(AlphaLoading::Current(), nullptr);
}

// A second request must neither replace the first one's callbacks nor wait in line. The refused
// video runs its own failure action, and the refused interstitial reports false.
TEST_F(AdsManagerTest, ARequestWhileAnAdvertIsUpIsRefusedAndTheFirstStillEndsOnce) {
  AdsManager* m = Simulated("A=finished,B=finished");
  m->ShowRewardedAd(record("success 1"), record("failure 1"), record("skip 1"));
  m->ShowRewardedAd(record("success 2"), record("failure 2"), record("skip 2"));
  // `shown` starts as true, so the check for false passes only if the callback really wrote it.
  // `decided` separately shows that the callback ran.
  bool decided = false, shown = true;
  m->ShowAdsAndLoading(
      true,
      [&](bool s) {
        decided = true;
        shown = s;
      },
      record("closed"));
  EXPECT_TRUE(decided);
  EXPECT_FALSE(shown);
  Run(SHOW + 1);
  // The order matters: "failure 2" comes at once, while "success 1" waits for the video. "closed"
  // is absent because a refused interstitial never runs its closing action.
  EXPECT_EQ(endings, (std::vector<std::string>{"failure 2", "success 1"}));
}

/* INTERSTITIALS */

struct InterstitialCase {
  const char* name;
  const char* script;
  // The value given to the decision callback. It is true once a network takes the request, even if
  // the advert then fails to show.
  bool shown;
  float closesAfter;  // < 0: onClosed never runs
  std::vector<std::string> ads;
};

class InterstitialOutcome : public AdsManagerTest, public ::testing::WithParamInterface<InterstitialCase> {};

// An interstitial has two callbacks with different timing: the decision comes once, inside the
// call, and the closing comes later and only if the decision was true. Game flow that waits for
// the closing therefore has to look at the decision first.
TEST_P(InterstitialOutcome, OneDecisionAtMostOneClosingTheOverlayGoesAndTheEventIsWritten) {
  const InterstitialCase& c = GetParam();
  AdsManager* m = Simulated(c.script);
  std::vector<bool> decisions;
  m->ShowAdsAndLoading(
      true, [&](bool s) { decisions.push_back(s); }, record("closed"));
  ASSERT_EQ(decisions, std::vector<bool>{c.shown}) << "decided once, inside the call";
  // Holds for the fail-to-show rows as well: their closing is expected at about 0 s, yet the
  // overlay is still present when the call returns.
  if (c.shown) {
    EXPECT_NE(AlphaLoading::Current(), nullptr) << "the overlay is up while the advert shows";
  }
  float waited = 0;
  // Where no closing is expected, this loop runs its full 60 s and so shows that none comes. The
  // other cases leave it at the first closing.
  while (endings.empty() && waited < 60) {
    Run(0.05f);
    waited += 0.05f;
  }
  Run(WATCHDOG + 5);
  if (c.closesAfter < 0) {
    EXPECT_TRUE(endings.empty());
  } else {
    EXPECT_EQ(endings, std::vector<std::string>{"closed"});
    EXPECT_NEAR(waited, c.closesAfter, 0.2f);
  }
  // Checked again after the long wait, since the closing or the watchdog could have run the
  // decision callback a second time.
  EXPECT_EQ(decisions.size(), 1u);
  EXPECT_FALSE(SimulatedAdNetwork::AnyShowing());
  EXPECT_FALSE(m->IsShowingFullScreen());
  EXPECT_EQ(AlphaLoading::Current(), nullptr);
  EXPECT_EQ(AdLines(), c.ads);
}

// Finished, skipped and closed all count the same here, as no reward depends on them. The event is
// written for any advert a network accepted, including one that fails or never answers.
// "A=none,B=none" gives the decision false, no closing (-1) and one failed_show line for the first
// network.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, InterstitialOutcome,
    ::testing::Values(
        InterstitialCase{"FirstFinished", "A=finished", true, SHOW, {INTERSTITIAL_A}},
        InterstitialCase{"FirstSkipped", "A=skipped", true, SHOW, {INTERSTITIAL_A}},
        InterstitialCase{"FirstClosed", "A=closed", true, SHOW, {INTERSTITIAL_A}},
        InterstitialCase{"FirstNeverAnswers", "A=no-answer", true, WATCHDOG, {INTERSTITIAL_A}},
        InterstitialCase{"FirstFailsToShow", "A=fail-to-show", true, 0, {INTERSTITIAL_A}},
        InterstitialCase{"FirstNotReadySecondShows", "A=none,B=finished", true, SHOW, {INTERSTITIAL_B}},
        InterstitialCase{"FirstFailsToLoadSecondShows", "A=fail-to-load,B=closed", true, SHOW, {INTERSTITIAL_B}},
        InterstitialCase{"SecondNeverAnswers", "B=no-answer", true, WATCHDOG, {INTERSTITIAL_B}},
        InterstitialCase{"SecondFailsToShow", "B=fail-to-show", true, 0, {INTERSTITIAL_B}},
        InterstitialCase{"NothingAnywhere", "A=none,B=none", false, -1, {NO_INTERSTITIAL}},
        InterstitialCase{"BothFailToLoad", "A=fail-to-load,B=fail-to-load", false, -1, {NO_INTERSTITIAL}}),
    [](const ::testing::TestParamInfo<InterstitialCase>& info) { return std::string(info.param.name); });

/* TIMING */

TEST_F(AdsManagerTest, JustAfterStartAMainPointIsAcceptedAndAnyOtherWaitsForTheLongGap) {
  // The flag passed to CanShowFullScreenAd() and ShowAdsAndLoading() tells a main point from any
  // other. Main points use the short gap and the others the long one, and only the long gap counts
  // from the start of the run.
  AdsManager* m = Simulated("A=finished");
  EXPECT_TRUE(m->CanShowFullScreenAd(true));
  std::vector<bool> decisions;
  m->ShowAdsAndLoading(
      false, [&](bool s) { decisions.push_back(s); }, record("closed"));
  // Long enough for an advert to play and close, so the empty `endings` shows that none was
  // started.
  Run(SHOW + 1);
  EXPECT_EQ(decisions, std::vector<bool>{false});
  EXPECT_TRUE(endings.empty()) << "a refused request's closing is dropped";
  EXPECT_TRUE(DesignLines().empty()) << "a refused request sends no event";
  // Together with the time already run, this puts the clock past the long gap, and the same
  // request is now accepted.
  Run(static_cast<float>(GameConstants::ADS_GAP_LONG));
  m->ShowAdsAndLoading(
      false, [&](bool s) { decisions.push_back(s); }, record("closed"));
  EXPECT_EQ(decisions, (std::vector<bool>{false, true}));
  // The list holds one name although two requests were made, because only the accepted one wrote
  // an event.
  EXPECT_EQ(DesignLines(), std::vector<std::string>{"Ads:ShowAds:NotMain"});
}

// Pins the edge of the comparison: an elapsed time equal to the gap is enough.
TEST_F(AdsManagerTest, AGapEqualToTheConstantPassesAndAShorterOneIsRefused) {
  AdsManager* m = Simulated("A=finished");
  Run(10);
  const float now = eng.clock().realtime_since_startup();
  // The time of the last advert is moved instead of the clock, with no frame run in between, so
  // the elapsed time is the gap itself.
  m->lastMainAdTime = now - static_cast<float>(GameConstants::ADS_GAP_SHORT);
  EXPECT_TRUE(m->CanShowFullScreenAd(true));
  // Moves the last advert 0.05 s later, which leaves the elapsed time 0.05 s short of the gap.
  m->lastMainAdTime = now - static_cast<float>(GameConstants::ADS_GAP_SHORT) + 0.05f;
  EXPECT_FALSE(m->CanShowFullScreenAd(true));
}

// Covers both events that restart the gap: the end of a shown advert, and a request that found
// nothing to show. The second keeps the game from asking again at each main point while no network
// has an advert.
TEST_F(AdsManagerTest, AClosedAdvertAndAFailedAttemptBothRestartTheGaps) {
  AdsManager* m = Simulated("A=finished");
  // Both callbacks may be null when the caller does not care about the result.
  m->ShowAdsAndLoading(true, nullptr, nullptr);
  Run(SHOW + 0.1f);
  EXPECT_FALSE(m->CanShowFullScreenAd(true)) << "the short gap counts from the advert's end";
  Run(static_cast<float>(GameConstants::ADS_GAP_SHORT));
  EXPECT_TRUE(m->CanShowFullScreenAd(true));

  // A second manager is needed so that the first one's times do not count. The handle is cleared,
  // the node destroyed, and one frame run so that the removal is done before Simulated() asks for
  // a manager again.
  AdsManager::ins.reset();
  engine::destroy(m->node());
  eng.step_frames(1, FRAME);
  AdsManager* none = Simulated("A=none");
  none->ShowAdsAndLoading(true, nullptr, nullptr);
  EXPECT_FALSE(none->CanShowFullScreenAd(true)) << "a failed attempt restarts the gap too";
  Run(static_cast<float>(GameConstants::ADS_GAP_SHORT) + 0.1f);
  EXPECT_TRUE(none->CanShowFullScreenAd(true));
}

// The comparison includes the threshold: with 3 wanted, 2 plays refuse and 3 plays accept.
TEST_F(AdsManagerTest, InterstitialsWaitForThePlayCountThreshold) {
  // The threshold is a static variable, so it is put back at the end. The checks between are
  // expectations, which carry on after a failure, so the restoring line is still reached.
  const int saved = GameConstants::MIN_SONGS_FOR_ADS;
  GameConstants::MIN_SONGS_FOR_ADS = 3;
  AdsManager* m = Simulated("A=finished");
  PlayCounter::setNumberTimePlaySong(2);
  EXPECT_FALSE(m->CanShowFullScreenAd(true));
  PlayCounter::setNumberTimePlaySong(3);
  EXPECT_TRUE(m->CanShowFullScreenAd(true));
  GameConstants::MIN_SONGS_FOR_ADS = saved;
}

/* LOAD FAILURES */

TEST_F(AdsManagerTest, AFailedLoadIsTriedAgainWithAGrowingCappedWait) {
  // Only the first network's interstitial fails to load. Its load counter shows each new attempt,
  // and the time between two changes is one wait.
  AdsManager* m = Simulated("A.interstitial=fail-to-load");
  SimulatedAdNetwork& a = Net(m, 0);
  const int first = a.loads(SimulatedKind::INTERSTITIAL);
  EXPECT_GE(first, 1);
  std::vector<int> waits;
  float since = 0;
  int seen = first;
  // Looks every 0.25 s for at most 400 s. The eight waits add up to 2+4+8+16+32+64+64+64 = 254 s,
  // so the limit is reached only if retries stop or slow down.
  for (int step = 0; step < static_cast<int>(400 / 0.25f) && waits.size() < 8; ++step) {
    Run(0.25f);
    since += 0.25f;
    if (a.loads(SimulatedKind::INTERSTITIAL) != seen) {
      seen = a.loads(SimulatedKind::INTERSTITIAL);
      // Polling notices a load up to a quarter of a second late, so the time is rounded to whole
      // seconds: 4.25 s counts as 4.
      waits.push_back(static_cast<int>(since + 0.5f));
      since = 0;
    }
  }
  // The wait doubles after each failure until it reaches 64 s, and then stays there without the
  // attempts ever ending.
  EXPECT_EQ(waits, (std::vector<int>{2, 4, 8, 16, 32, 64, 64, 64}));
}

/* BANNER */

TEST_F(AdsManagerTest, AShownBannerPublishesItsRatioAndHidingClearsIt) {
  // The ratio is height divided by width, 50 / 320 = 0.15625, so a layout can scale it to any
  // canvas width. No frame runs between hiding and showing: both calls publish the new value at
  // once.
  LogCapture log;
  AdsManager* m = Simulated("A.banner=finished");
  EXPECT_TRUE(m->isShowBanner);
  EXPECT_FLOAT_EQ(BannerArea::heightDivideWidth, 0.15625f) << "320 x 50";
  EXPECT_TRUE(log.has(LogLevel::INFO, "Banner size 320x50"));
  m->hideBannerView();
  EXPECT_EQ(BannerArea::heightDivideWidth, 0);
  m->showBannerView();
  EXPECT_FLOAT_EQ(BannerArea::heightDivideWidth, 0.15625f);
}

// Whether a banner is wanted belongs to the manager, not to the network. Replacing the networks
// removes the old strip and its ratio, but the wish stays, so a later network with a banner shows
// it without another showBannerView().
TEST_F(AdsManagerTest, NewNetworksTakeTheOldBannerDownUntilTheirOwnShows) {
  AdsManager* m = Simulated("A.banner=finished");
  ASSERT_FLOAT_EQ(BannerArea::heightDivideWidth, 0.15625f);
  SimulatedAdsSetup setup;
  std::string error;
  ASSERT_TRUE(setup.Apply("A.banner=none", error));
  InstallSimulatedNetworks(*m, setup);
  eng.step_frames(3, FRAME);
  EXPECT_EQ(BannerArea::heightDivideWidth, 0) << "the strip went with the old network";
  EXPECT_EQ(eng.tree().find_root(SimulatedAdNetwork::BANNER_NAME), nullptr);
  // The same setup is used again with only the banner's outcome changed.
  ASSERT_TRUE(setup.Apply("A.banner=finished", error));
  InstallSimulatedNetworks(*m, setup);
  eng.step_frames(3, FRAME);
  EXPECT_FLOAT_EQ(BannerArea::heightDivideWidth, 0.15625f) << "the banner is still wanted: the new one shows";
}

// Hiding must also hold for a banner still on its way. If the load callback showed it regardless,
// the ratio would become 0.15625 and the screens would make room for a strip nobody asked for.
TEST_F(AdsManagerTest, ABannerThatLoadsWhileHiddenStaysHidden) {
  // No frame is stepped before Init() is called by hand, which leaves the moment between asking
  // for the banner and its arrival open for the hide.
  AdsManager* m = AdsManager::Instance();
  SimulatedAdsSetup setup;
  std::string error;
  ASSERT_TRUE(setup.Apply("A.banner=finished", error));
  InstallSimulatedNetworks(*m, setup);
  m->Init();  // asks for the banner; it loads on a later frame
  m->hideBannerView();
  eng.step_frames(3, FRAME);
  EXPECT_EQ(BannerArea::heightDivideWidth, 0);
  EXPECT_EQ(eng.tree().find_root(SimulatedAdNetwork::BANNER_NAME), nullptr);
}

TEST_F(AdsManagerTest, ABannerThatFailsToLoadIsLoggedAndTriedAgain) {
  LogCapture log;
  AdsManager* m = Simulated("A.banner=fail-to-load");
  EXPECT_TRUE(log.has(LogLevel::WARNING, "Fail to load banner simulated banner failed to load"));
  EXPECT_EQ(BannerArea::heightDivideWidth, 0);
  // Taken after the first failure has been logged, so the next change in the count can only come
  // from a retry. The extra 0.1 s keeps the check clear of the exact frame on which the retry
  // falls.
  const int loads = Net(m, 0).loads(SimulatedKind::BANNER);
  Run(AdsManager::RETRY_FIRST_SECONDS + 0.1f);
  EXPECT_EQ(Net(m, 0).loads(SimulatedKind::BANNER), loads + 1);
}

// What the networks are asked for at start: the first network's adverts at half the game's
// volume, and its banner at the anchored adaptive size across the whole screen, at the bottom,
// with emulators named as test devices. The second network is left at its own volume.
struct StartRequestCase {
  const char* name;
  const char* script;
  // Set in the stored preferences before the manager exists, as on the launch after a purchase.
  bool adsRemoved;
  bool replaceNetworksAfterStart;  ///< the networks arrive after the manager started
  int bannerLoads;                 ///< banner loads asked of the first network
};

// Runs the same checks on a plain start, a retry, replaced networks and removed adverts, so volume
// and banner settings cannot be right on only one of these paths.
class StartRequests : public AdsManagerTest, public ::testing::WithParamInterface<StartRequestCase> {};

TEST_P(StartRequests, TheFirstNetworkPlaysAtHalfVolumeAndItsBannerIsAdaptiveFullWidthWithTheTestDevice) {
  const StartRequestCase& c = GetParam();
  // Has to come before Simulated(): the manager takes up the stored flag when it starts.
  if (c.adsRemoved) GameStatic::setRemoveAdsFlag(1);
  AdsManager* m = Simulated(c.script);
  if (c.replaceNetworksAfterStart) {
    SimulatedAdsSetup setup;
    std::string error;
    ASSERT_TRUE(setup.Apply(c.script, error)) << error;
    InstallSimulatedNetworks(*m, setup);
    eng.step_frames(2, FRAME);
  }
  // A banner that fails to load is asked for again after the first wait.
  Run(AdsManager::RETRY_FIRST_SECONDS + 0.1f);
  // Fetched only now, because replacing the networks above puts new objects in the manager's place
  // for them. The counts are therefore those of the networks in use at the end.
  const SimulatedAdNetwork& a = Net(m, 0);
  const SimulatedAdNetwork& b = Net(m, 1);
  EXPECT_FLOAT_EQ(a.app_volume(), 0.5f);
  EXPECT_FLOAT_EQ(b.app_volume(), 1.0f) << "only the first network is told a volume";
  EXPECT_EQ(a.loads(SimulatedKind::BANNER), c.bannerLoads);
  EXPECT_EQ(b.loads(SimulatedKind::BANNER), 0) << "the banner comes from the first network only";
  // With adverts removed no banner was asked for, so there is no request to look at. The volume
  // checks above still apply to that case.
  if (c.bannerLoads == 0) return;
  const engine::BannerRequest& request = a.banner_request();
  EXPECT_EQ(request.unit_id, AdsManager::BANNER_UNIT_ID);
  EXPECT_TRUE(request.anchored_adaptive);
  EXPECT_EQ(request.width, engine::BannerRequest::FULL_WIDTH);
  EXPECT_EQ(request.position, engine::BannerPosition::BOTTOM);
  EXPECT_EQ(request.test_devices, std::vector<std::string>{"SIMULATOR"});
}

// A banner that fails gives 2 loads, one at the start and one after the first wait. Replaced
// networks give 1, since the new first network counts its own loads from zero.
INSTANTIATE_TEST_SUITE_P(
    AdsManagerTest, StartRequests,
    ::testing::Values(StartRequestCase{"AtStart", "A.banner=finished", false, false, 1},
                      StartRequestCase{"RetriedAfterAFailedLoad", "A.banner=fail-to-load", false, false, 2},
                      StartRequestCase{"NetworksReplacedAfterStart", "A.banner=finished", false, true, 1},
                      StartRequestCase{"AdvertsRemoved", "A.banner=finished", true, false, 0}),
    [](const ::testing::TestParamInfo<StartRequestCase>& info) { return std::string(info.param.name); });

/* REMOVING ADVERTS */

TEST_F(AdsManagerTest, RemovingAdvertsIsStoredRefusesInterstitialsAndKeepsRewardedVideos) {
  // The advert is ready to show, so the refusal further down can only come from the removal.
  AdsManager* m = Simulated("A=finished");
  m->RemoveAdsSuccess();
  EXPECT_TRUE(GameStatic::isRemoveAds()) << "stored, so it outlives the run";
  EXPECT_EQ(BannerArea::heightDivideWidth, 0);
  // The next run's manager starts with adverts removed.
  AdsManager::ins.reset();
  // Stands in for a restart: the old manager goes, while the preferences in memory stay as they
  // were, so the new one has only the stored flag to learn from.
  engine::destroy(m->node());
  eng.step_frames(1, FRAME);
  AdsManager* next = Simulated("A=finished");
  EXPECT_TRUE(next->adsRemoved);
  EXPECT_EQ(BannerArea::heightDivideWidth, 0);
  std::vector<bool> decisions;
  next->ShowAdsAndLoading(
      true, [&](bool s) { decisions.push_back(s); }, record("closed"));
  EXPECT_EQ(decisions, std::vector<bool>{false});
  // Rewarded videos are the player's own choice, so removing adverts must leave them working,
  // reward included.
  next->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  Run(SHOW + 0.5f);
  EXPECT_EQ(endings, std::vector<std::string>{"success"});
}

/* THE MANAGER ITSELF */

TEST_F(AdsManagerTest, WithoutNetworksARewardFailsAtOnceAndSaysSo) {
  // No networks are ever set here. The request must still end, at once and inside the call, or the
  // caller would wait for an answer that nobody will give.
  LogCapture log;
  AdsManager* m = AdsManager::Instance();
  m->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  EXPECT_EQ(endings, std::vector<std::string>{"failure"});
  EXPECT_TRUE(log.has(LogLevel::INFO, "No video available"));
}

// A second component must not take over the shared handle, and a scene load must not remove the
// first one. Otherwise the gaps, pending callbacks and networks would be lost between screens.
TEST_F(AdsManagerTest, OneManagerServesTheRunAcrossSceneLoads) {
  engine::register_scene("AdsManagerTest", [] { engine::create_node("Thing"); });
  AdsManager* first = AdsManager::Instance();
  engine::Node* copy = engine::create_node("Copy");
  // The handle already has an owner when this component is added, and the next line shows that it
  // keeps it.
  copy->add_component<AdsManager>();
  EXPECT_EQ(AdsManager::ins.get(), first);
  ASSERT_TRUE(eng.tree().load_scene_now("AdsManagerTest"));
  eng.step_frames(1, FRAME);
  EXPECT_EQ(AdsManager::Instance(), first);
}

/* SCRIPTS */

TEST(SimulatedAdsSetup, ScriptsParseByNetworkAndKindAndBadItemsAreRefused) {
  std::string error;
  // An item without a kind reaches the network's full-screen adverts, while one with a kind
  // changes that kind alone. Networks and kinds that are not named stay at NONE, as the second
  // network's interstitial shows.
  auto setup = SimulatedAdsSetup::FromOption("local:A=finished,B.rewarded=skipped,A.banner=fail-to-show", error);
  ASSERT_TRUE(setup) << error;
  EXPECT_EQ(setup->first.of(SimulatedKind::INTERSTITIAL), SimulatedOutcome::FINISHED);
  EXPECT_EQ(setup->first.of(SimulatedKind::BANNER), SimulatedOutcome::FAIL_TO_SHOW);
  EXPECT_EQ(setup->second.of(SimulatedKind::REWARDED), SimulatedOutcome::SKIPPED);
  EXPECT_EQ(setup->second.of(SimulatedKind::INTERSTITIAL), SimulatedOutcome::NONE);
  // Without a list, "local" has its own defaults: the first network finishes rewarded videos but
  // has no interstitial.
  auto local = SimulatedAdsSetup::FromOption("local", error);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->first.of(SimulatedKind::REWARDED), SimulatedOutcome::FINISHED);
  EXPECT_EQ(local->first.of(SimulatedKind::INTERSTITIAL), SimulatedOutcome::NONE);
  // In order: an unknown network, an unknown outcome, an unknown kind, an item without "=", an
  // unknown option word, and a list that is announced but empty.
  for (const char* bad :
       {"local:C=finished", "local:A=maybe", "local:A.video=finished", "local:A", "remote", "local:"}) {
    // Emptied on each pass, so every bad script has to supply its own message and cannot pass on
    // the previous one's.
    error.clear();
    EXPECT_FALSE(SimulatedAdsSetup::FromOption(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

/* BANNER AREA */

TEST_F(AdsManagerTest, TheBannerRatioLiftsTheListedPanelsAndTheStripOnce) {
  // The hierarchy is built by hand: a stretched panel whose lower edge is to rise, and the strip
  // placed beside it under the same canvas.
  engine::Node* root = engine::create_node("Canvas");
  root->make_rect_transform();
  auto* canvas = root->add_component<engine::Canvas>();
  engine::Node* panel = root->create_child("Panel");
  panel->make_rect_transform().stretch();
  engine::Node* stripNode = root->create_child("BannerArea");
  auto& strip = stripNode->make_rect_transform();
  // Both anchors lie on the parent's bottom edge, so size_delta.y is the strip's height itself.
  strip.anchor_min = {0, 0};
  strip.anchor_max = {1, 0};
  auto* area = stripNode->add_component<BannerArea>();
  area->listReposition.push_back(engine::Handle<engine::Node>(panel));
  eng.step_frames(1, FRAME);
  EXPECT_EQ(area->applied(), 1) << "the first frame always applies";
  // The ratio is multiplied by the canvas width, not its height, because a banner spans the full
  // width.
  const float width = canvas->size().x;
  ASSERT_GT(width, 0);
  BannerArea::heightDivideWidth = 50.0f / 320.0f;
  // Two frames with one changed ratio: the first applies it and the second finds nothing new, so
  // applied() goes from 1 to 2 and not to 3.
  eng.step_frames(2, FRAME);
  EXPECT_FLOAT_EQ(panel->rect_transform()->offset_min().y, width * 0.15625f);
  EXPECT_FLOAT_EQ(strip.size_delta.y, width * 0.15625f);
  EXPECT_EQ(area->applied(), 2) << "the same ratio twice lays out once";
  BannerArea::heightDivideWidth = 0;
  eng.step_frames(1, FRAME);
  EXPECT_FLOAT_EQ(panel->rect_transform()->offset_min().y, 0);
  // The strip was made the last child when the layout was applied. Later siblings are drawn over
  // earlier ones, so a panel after it would cover it.
  EXPECT_EQ(root->child(root->child_count() - 1), stripNode) << "the strip is drawn above its siblings";
}

TEST_F(AdsManagerTest, TheAreasMakeRoomForTheHouseBannerWhileNoNetworkBannerShows) {
  engine::Node* root = engine::create_node("Canvas");
  root->make_rect_transform();
  auto* canvas = root->add_component<engine::Canvas>();
  engine::Node* panel = root->create_child("Panel");
  panel->make_rect_transform().stretch();
  // Create() makes the strip node under the given root and takes the panels to lift, in place of
  // the manual set-up in the test above.
  BannerArea* area = BannerArea::Create(root, {panel});
  BannerArea::houseBannerHeightDivideWidth = 0.25f;
  eng.step_frames(1, FRAME);
  const float width = canvas->size().x;
  EXPECT_FLOAT_EQ(panel->rect_transform()->offset_min().y, width * 0.25f);
  // The network ratio is smaller than the house ratio here, 0.15625 against 0.25, so the result
  // shows that it replaces the other and is neither added to it nor compared for the larger.
  BannerArea::heightDivideWidth = 0.15625f;  // a network banner shows: it takes the place
  eng.step_frames(1, FRAME);
  EXPECT_FLOAT_EQ(panel->rect_transform()->offset_min().y, width * 0.15625f);
  EXPECT_FLOAT_EQ(area->node()->rect_transform()->size_delta.y, width * 0.15625f);
  BannerArea::heightDivideWidth = 0;
  BannerArea::houseBannerHeightDivideWidth = 0;
  eng.step_frames(1, FRAME);
  EXPECT_FLOAT_EQ(panel->rect_transform()->offset_min().y, 0);
}

TEST_F(AdsManagerTest, TheHouseBannerShowsWithARecordAndIsRoomedForUntilItGoes) {
  BannerAds* banner = BannerAds::CreateHouseBanner();
  // Set before the first frame, so that the component's start makes no request and the test alone
  // decides when an answer arrives.
  banner->isLoadFromServer = false;  // no backend here; the answers are given below
  eng.step_frames(1, FRAME);
  engine::Node* strip = banner->gShow.get();
  ASSERT_NE(strip, nullptr);
  EXPECT_FALSE(strip->active_self()) << "nothing shows before the backend answers";
  EXPECT_EQ(BannerArea::houseBannerHeightDivideWidth, 0);
  BannerData data;
  data.url = "https://tapfall.example/news";
  data.text = "Two new songs";
  // Delivers the answer as the backend would. The strip becomes active and the published ratio
  // tells the areas to make room for it.
  banner->OnBannerData(data);
  eng.step_frames(2, FRAME);
  EXPECT_TRUE(strip->active_self());
  EXPECT_FLOAT_EQ(BannerArea::houseBannerHeightDivideWidth, BannerAds::HOUSE_BANNER_RATIO);
  const float width = engine::root_canvas_of(strip)->size().x;
  EXPECT_FLOAT_EQ(strip->rect_transform()->size_delta.y, width * BannerAds::HOUSE_BANNER_RATIO);
  EXPECT_EQ(banner->text->text, "Two new songs");
  strip->get_component<engine::Button>()->click();
  EXPECT_EQ(engine::app_services().opened_urls().back(), "https://tapfall.example/news");
  // An empty answer means there is no banner to show. The strip and its room go within the call,
  // with no frame needed.
  banner->OnBannerData(std::nullopt);
  EXPECT_FALSE(strip->active_self());
  EXPECT_EQ(BannerArea::houseBannerHeightDivideWidth, 0);
  // Shown once more first, so that there is room to give back. The ratio is static and would
  // outlive the node if destroying the banner did not clear it.
  banner->OnBannerData(data);
  engine::destroy(banner->node());
  eng.step_frames(1, FRAME);
  EXPECT_EQ(BannerArea::houseBannerHeightDivideWidth, 0) << "a banner that is gone takes no room";
}

}  // namespace
