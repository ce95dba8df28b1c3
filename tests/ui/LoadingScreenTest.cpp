#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/ui_query.h"
#include "ui/LoadingScreen.h"

namespace {

TEST(LoadingScreenTest, ShowsThePercentUntilTheNetworkNoticeCountsDown) {
  struct Case {
    float progress, seconds;
    const char* shown;
  };
  const std::string notice = LoadingScreen::NETWORK_NOTICE;
  // The notice needs both enough progress and more than 5 s: 0.3 after 10 s still shows a percent,
  // and so does 0.6 at exactly 5 s. It counts down to 15 s, so 5.5 s leaves 9.5, shown as 10, and
  // 14.2 s leaves 0.8, shown as 1. Past 15 s it stays at 0.
  for (const Case& c : {Case{0.3f, 10, "30%"}, Case{0.6f, 5.0f, "60%"}, Case{0.6f, 5.5f, "10s"},
                        Case{0.9f, 14.2f, "1s"}, Case{0.9f, 15, "0s"}, Case{0.51f, 100, "0s"}, Case{1, 0, "100%"}}) {
    const std::string text = LoadingScreen::TextFor(c.progress, c.seconds);
    // An expected value ending in "s" is a countdown and gets the notice in front; a percent
    // stands alone.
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
  // At most half a second of frames, so the loop ends even if the main scene never comes.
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

// What a player sees of the bar at each of the four window sizes, frame by frame until "Main"
// comes: the fill covers as much of the track as the percent beside it says, and the track keeps
// off the window's edges.
TEST(LoadingScreenTest, TheBarsFillMatchesItsPercentAndTheBarKeepsOffTheEdgesAtFourSizes) {
  for (const engine::Vec2 size : {engine::Vec2{720, 1280}, {1080, 2340}, {768, 1024}, {1280, 720}}) {
    // Set before the engine and the scene are built, so the layout has this size from its first
    // frame.
    engine::Screen::set_size(static_cast<int>(size.x), static_cast<int>(size.y));
    engine::Engine engine;
    RegisterLoadingScene();
    bool mainBuilt = false;
    engine::register_scene(MAIN_SCENE, [&mainBuilt] { mainBuilt = true; });
    ASSERT_TRUE(engine.tree().load_scene_now(LOADING_SCENE));
    LoadingScreen* screen = engine.tree().find_component<LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    // Counts the frames measured. Without it a main scene that came on the first frame would skip
    // the checks and still pass.
    int looked = 0;
    for (int i = 0; i < 30 && !mainBuilt; ++i) {
      engine.frame(1.0f / 60);
      if (mainBuilt) break;
      std::optional<engine::ScreenRect> track;
      float filled = 0;
      for (const engine::DrawnNode& d : engine::drawn_nodes()) {
        if (d.path == "Canvas/ProgressTrack") track = d.rect;
        if (d.path == "Canvas/ProgressTrack/Fill") filled = d.rect.w;
      }
      ASSERT_TRUE(track) << size.x << "x" << size.y;
      const std::string text = screen->percentText->text;
      // Half a second is far below the 5 s of the network notice, so the text has to be a percent
      // here.
      ASSERT_EQ(text.back(), '%') << text;
      const float percent = std::stof(text.substr(0, text.size() - 1));
      // At 40% a track 600 wide may be filled from 222 to 258.
      EXPECT_NEAR(filled / track->w, percent / 100, 0.03f)
          << size.x << "x" << size.y << ": filled " << filled << " of " << track->w << " at " << text;
      // A margin of 3% on each side: at 720 wide the track must lie between 21.6 and 698.4.
      EXPECT_GE(track->x, size.x * 0.03f) << size.x << "x" << size.y << ": the bar runs to the left edge";
      EXPECT_LE(track->x + track->w, size.x * 0.97f) << size.x << "x" << size.y << ": the bar runs to the right edge";
      ++looked;
    }
    EXPECT_GT(looked, 0);
  }
  // Puts back the static size for the tests that follow.
  engine::Screen::set_size(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}

}  // namespace
