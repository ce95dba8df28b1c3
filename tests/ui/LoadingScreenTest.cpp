#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/scene/scene_registry.h"
#include "ui/LoadingScreen.h"

namespace {

TEST(LoadingScreenTest, ShowsThePercentUntilTheNetworkNoticeCountsDown) {
  struct Case {
    float progress, seconds;
    const char* shown;
  };
  const std::string notice = LoadingScreen::NETWORK_NOTICE;
  for (const Case& c : {Case{0.3f, 10, "30%"}, Case{0.6f, 5.0f, "60%"}, Case{0.6f, 5.5f, "10s"},
                        Case{0.9f, 14.2f, "1s"}, Case{0.9f, 15, "0s"}, Case{0.51f, 100, "0s"}, Case{1, 0, "100%"}}) {
    const std::string text = LoadingScreen::TextFor(c.progress, c.seconds);
    const std::string want = std::string(c.shown).back() == 's' ? notice + c.shown : c.shown;
    EXPECT_EQ(text, want) << c.progress << " after " << c.seconds << " s";
  }
}

TEST(LoadingScreenTest, TheFirstSceneLoadsMainAndGrowsItsBar) {
  engine::Engine engine;
  RegisterLoadingScene();
  bool mainBuilt = false;
  engine::register_scene(MAIN_SCENE, [&mainBuilt] { mainBuilt = true; });
  ASSERT_TRUE(engine.tree().load_scene_now(LOADING_SCENE));
  LoadingScreen* screen = engine.tree().find_component<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  engine::RectTransform* bar = screen->fill->node()->rect_transform();
  const float minWidth = screen->minFillWidth;
  EXPECT_FLOAT_EQ(bar->size_delta.x, minWidth);

  float lastWidth = bar->size_delta.x;
  for (int i = 0; i < 30 && !mainBuilt; ++i) {
    engine.frame(1.0f / 60);
    if (!mainBuilt) {
      EXPECT_GE(bar->size_delta.x, lastWidth);
      lastWidth = bar->size_delta.x;
    }
  }
  EXPECT_TRUE(mainBuilt);
  EXPECT_GT(lastWidth, minWidth) << "the bar moved before the scene changed";
  EXPECT_EQ(engine.tree().scene_name(), MAIN_SCENE);
}

}  // namespace
