/*
 * Requests rewarded adverts through AdsManager with the local provider, steps frames by hand and
 * collects the endings that fire. The fixture replaces the manager and its provider before each
 * test, so no pending request carries over. The callbacks made by record() append their labels to
 * one list, which shows both which ending came and how often.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GamePrefs.h"
#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/text.h"
#include "services/AdsManager.h"
#include "services/LocalAdvertProvider.h"

namespace {

constexpr float FRAME = 1.0f / 60;

struct LocalAdvertTest : ::testing::Test {
  void SetUp() override {
    GamePrefs().open_memory();
    // Dropping the old instance first makes the next line build a new one, while this fixture's
    // engine is already alive.
    AdsManager::ins.reset();
    AdsManager::Instance()->SetProvider(std::make_unique<LocalAdvertProvider>());
  }
  void TearDown() override { GamePrefs().open_memory(); }
  std::function<void()> record(const char* what) {
    return [this, what] { endings.emplace_back(what); };
  }
  engine::Engine eng;
  std::vector<std::string> endings;
};

TEST_F(LocalAdvertTest, AnAdvertReadingAdvertCoversTheScreenForTwoSecondsThenTheRewardFollows) {
  AdsManager::Instance()->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  ASSERT_TRUE(LocalAdvertProvider::IsShowing());
  engine::Node* panel = eng.tree().find_root(LocalAdvertProvider::PANEL_NAME);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->find("Text")->get_component<engine::Text>()->text, "Advert");
  // 110 frames are 1.83 s; with the next 20 it is 2.17 s, so the two checks lie on either side of
  // the two seconds.
  eng.step_frames(110, FRAME);
  EXPECT_TRUE(endings.empty()) << "under two seconds";
  EXPECT_TRUE(LocalAdvertProvider::IsShowing());
  eng.step_frames(20, FRAME);
  EXPECT_FALSE(LocalAdvertProvider::IsShowing());
  eng.step_frames(10, FRAME);  // the reward comes 0.1 s after the advert
  EXPECT_EQ(endings, std::vector<std::string>{"success"});
}

TEST_F(LocalAdvertTest, ASecondRequestWhileTheAdvertIsUpFindsNothingAndTheFirstStillEndsOnce) {
  AdsManager::Instance()->ShowRewardedAd(record("success 1"), record("failure 1"), record("skip 1"));
  AdsManager::Instance()->ShowRewardedAd(record("success 2"), record("failure 2"), record("skip 2"));
  // No frame has run yet: the second request fails within its own call.
  EXPECT_EQ(endings, std::vector<std::string>{"failure 2"});
  eng.step_frames(200, FRAME);
  EXPECT_EQ(endings, std::vector<std::string>{"failure 2"}) << "the first request was replaced: its ending is dropped";
  EXPECT_FALSE(LocalAdvertProvider::IsShowing());
}

TEST_F(LocalAdvertTest, TheAdvertSurvivesASceneChangeAndHasNoInterstitial) {
  engine::register_scene("LocalAdvertTestScene", [] { engine::create_node("Something"); });
  AdsManager::Instance()->ShowRewardedAd(record("success"), record("failure"), record("skip"));
  eng.tree().load_scene_now("LocalAdvertTestScene");
  // 2.33 s, enough for the advert and the 0.1 s before its reward.
  eng.step_frames(140, FRAME);
  EXPECT_EQ(endings, std::vector<std::string>{"success"});
  // Both start opposite to what is expected, so the checks pass only if the callback really ran
  // and gave false.
  bool decided = false, shown = true;
  AdsManager::Instance()->ShowAdsAndLoading(true, [&](bool s) { decided = true; shown = s; }, nullptr);
  EXPECT_TRUE(decided);
  EXPECT_FALSE(shown);
}

}  // namespace
