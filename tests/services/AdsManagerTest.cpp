#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "services/AdsManager.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::RewardedResult;

namespace {

// A provider that has adverts and lets the test end them.
class ScriptedProvider : public AdProvider {
 public:
  bool hasRewarded = true;
  bool hasInterstitial = true;
  std::function<void(RewardedResult)> rewardedClosed;
  std::function<void()> interstitialClosed;
  std::vector<std::string> calls;

  void Start(bool testMode) override { calls.push_back(testMode ? "start test" : "start"); }
  bool ShowRewarded(std::function<void(RewardedResult)> closed) override {
    if (!hasRewarded) return false;
    rewardedClosed = std::move(closed);
    return true;
  }
  bool ShowInterstitial(std::function<void()> closed) override {
    if (!hasInterstitial) return false;
    interstitialClosed = std::move(closed);
    return true;
  }
  void ShowBanner() override { calls.push_back("show banner"); }
  void HideBanner() override { calls.push_back("hide banner"); }
};

struct AdsManagerTest : ::testing::Test {
  void SetUp() override {
    GamePrefs().open_memory();
    AdsManager::ins.reset();
  }
  void TearDown() override { GamePrefs().open_memory(); }

  AdsManager* manager() {
    AdsManager* m = AdsManager::Instance();
    EXPECT_NE(m, nullptr);
    return m;
  }
  ScriptedProvider* scripted() {
    auto owned = std::make_unique<ScriptedProvider>();
    ScriptedProvider* raw = owned.get();
    manager()->SetProvider(std::move(owned));
    return raw;
  }
  std::function<void()> record(const char* what) {
    return [this, what] { endings.emplace_back(what); };
  }

  engine::Engine eng;
  std::vector<std::string> endings;
};

TEST_F(AdsManagerTest, WithoutAdvertsARewardFailsAtOnceAndSaysSo) {
  LogCapture log;
  manager()->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  EXPECT_EQ(endings, std::vector<std::string>{"failure"}) << "inside the call";
  eng.step_frames(30);
  EXPECT_EQ(endings, std::vector<std::string>{"failure"});
  EXPECT_TRUE(log.has(LogLevel::INFO, "No video available"));
}

TEST_F(AdsManagerTest, WithoutAdvertsAnInterstitialIsRefusedAtOnceAndItsClosingIsDropped) {
  std::vector<bool> decisions;
  manager()->ShowAdsAndLoading(true, [&](bool shown) { decisions.push_back(shown); }, record("closed"));
  EXPECT_EQ(decisions, std::vector<bool>{false});
  eng.step_frames(30);
  EXPECT_TRUE(endings.empty());
  // Empty actions are allowed.
  manager()->ShowRewardedAd(nullptr, nullptr, nullptr);
  manager()->ShowAdsAndLoading(false, nullptr, nullptr);
}

TEST_F(AdsManagerTest, BannerCallsRememberWhetherABannerIsWanted) {
  AdsManager* m = manager();
  eng.frame(1.0f / 60);  // start-up shows the banner
  EXPECT_TRUE(m->isShowBanner);
  m->hideBannerView();
  EXPECT_FALSE(m->isShowBanner);
  m->showBannerView();
  EXPECT_TRUE(m->isShowBanner);
}

TEST_F(AdsManagerTest, StartUpWithAdvertsRemovedShowsNoBannerAndRefusesInterstitials) {
  GameStatic::setRemoveAdsFlag(1);
  ScriptedProvider* provider = scripted();
  eng.frame(1.0f / 60);
  EXPECT_TRUE(manager()->adsRemoved);
  EXPECT_EQ(provider->calls, (std::vector<std::string>{"start", "hide banner"}));
  std::vector<bool> decisions;
  manager()->ShowAdsAndLoading(true, [&](bool shown) { decisions.push_back(shown); }, record("closed"));
  EXPECT_EQ(decisions, std::vector<bool>{false});
  EXPECT_EQ(provider->interstitialClosed, nullptr);
}

TEST_F(AdsManagerTest, EachEndingOfARewardedVideoRunsExactlyOneAction) {
  struct Case {
    RewardedResult result;
    const char* action;
    bool atOnce;
  };
  for (const Case& c : {Case{RewardedResult::FINISHED, "success", false}, Case{RewardedResult::SKIPPED, "skip", true},
                        Case{RewardedResult::FAILED, "failure", true}}) {
    endings.clear();
    ScriptedProvider* provider = scripted();
    manager()->ShowRewardedAd(record("success"), record("failure"), record("skip"));
    EXPECT_TRUE(endings.empty()) << c.action;
    provider->rewardedClosed(c.result);
    provider->rewardedClosed(c.result);  // a network reporting twice still ends the request once
    EXPECT_EQ(endings.size(), c.atOnce ? 1u : 0u) << c.action;
    eng.step_frames(3, 1.0f / 60);
    EXPECT_EQ(endings.size(), c.atOnce ? 1u : 0u) << c.action << ": the reward waits 0.1 s";
    eng.step_frames(6, 1.0f / 60);
    EXPECT_EQ(endings, std::vector<std::string>{c.action});
  }
}

TEST_F(AdsManagerTest, ANewRewardedRequestDropsTheEndingOfTheOldOne) {
  ScriptedProvider* provider = scripted();
  manager()->ShowRewardedAd(record("first success"), record("first failure"), record("first skip"));
  auto firstClosed = provider->rewardedClosed;
  manager()->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  firstClosed(RewardedResult::SKIPPED);
  provider->rewardedClosed(RewardedResult::SKIPPED);
  EXPECT_EQ(endings, std::vector<std::string>{"skip"});
}

TEST_F(AdsManagerTest, AShownInterstitialDecidesTrueThenClosesOnce) {
  ScriptedProvider* provider = scripted();
  std::vector<std::string> order;
  manager()->ShowAdsAndLoading(
      true, [&](bool shown) { order.push_back(shown ? "shown" : "refused"); }, [&] { order.push_back("closed"); });
  EXPECT_EQ(order, std::vector<std::string>{"shown"});
  provider->interstitialClosed();
  provider->interstitialClosed();
  EXPECT_EQ(order, (std::vector<std::string>{"shown", "closed"}));

  // A provider that closes inside the call still has the decision come first.
  provider->hasInterstitial = true;
  order.clear();
  class ClosingAtOnce : public ScriptedProvider {
    bool ShowInterstitial(std::function<void()> closed) override {
      closed();
      return true;
    }
  };
  manager()->SetProvider(std::make_unique<ClosingAtOnce>());
  manager()->ShowAdsAndLoading(
      true, [&](bool shown) { order.push_back(shown ? "shown" : "refused"); }, [&] { order.push_back("closed"); });
  EXPECT_EQ(order, (std::vector<std::string>{"shown", "closed"}));
}

TEST_F(AdsManagerTest, OneManagerServesTheRunAcrossSceneLoads) {
  engine::register_scene("AdsManagerTest", [] { engine::create_node("Thing"); });
  AdsManager* first = manager();
  engine::Node* copy = engine::create_node("second");
  copy->add_component<AdsManager>();
  eng.frame(1.0f / 60);
  EXPECT_EQ(AdsManager::ins.get(), first);
  EXPECT_EQ(eng.tree().find_root("second"), nullptr) << "the copy destroyed its own scene object";
  ASSERT_TRUE(eng.tree().load_scene_now("AdsManagerTest"));
  eng.frame(1.0f / 60);
  EXPECT_EQ(AdsManager::Instance(), first);
}

}  // namespace
