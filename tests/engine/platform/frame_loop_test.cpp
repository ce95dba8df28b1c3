/*
 * Runs run_frame_loop with a fixed step on fresh engines and checks how many frames it takes
 * before a frame limit, a time limit or a quit request ends it.
 */
#include "engine/platform/frame_loop.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/node.h"

namespace {

TEST(FrameLoopTest, FixedStepLimits) {
  struct Case {
    long long frames;
    double seconds;
    int fps;
    long long expect_frames;
  };
  // A negative limit means no limit, while zero frames is a real limit that runs nothing. In the
  // fourth case 2 seconds would be 120 frames, so 50 comes first.
  const Case cases[] = {
      {120, -1, 60, 120},  // a frame count alone
      {-1, 2.0, 60, 120},  // two seconds are 120 frames, not 121 through rounding
      {-1, 1.0, 30, 30},   // the step follows the target rate
      {50, 2.0, 60, 50},   // whichever limit comes first
      {0, -1, 60, 0},
  };
  for (const Case& c : cases) {
    engine::Engine engine;
    engine::FrameLoopOptions o;
    o.max_frames = c.frames;
    o.max_seconds = c.seconds;
    o.target_fps = c.fps;
    o.fixed_step = true;
    const engine::FrameLoopResult r = engine::run_frame_loop(engine, o);
    EXPECT_EQ(r.frames, c.expect_frames) << c.frames << " frames, " << c.seconds << " s at " << c.fps;
    // Game time is the sum of the steps, so a small rounding error is allowed.
    EXPECT_NEAR(r.game_seconds, static_cast<double>(c.expect_frames) / c.fps, 1e-4);
    EXPECT_EQ(engine.clock().frame_count(), c.expect_frames);
  }
}

class QuitAtFrame : public engine::Component {
 public:
  int at = 0;

 protected:
  void on_update() override {
    // The request comes in the middle of frame 10, which is still finished and counted, so the
    // loop reports 10 frames.
    if (engine::Engine::current()->clock().frame_count() == at) engine::Engine::current()->request_quit();
  }
};

TEST(FrameLoopTest, QuitRequestEndsTheLoopAfterThatFrame) {
  engine::Engine engine;
  engine::create_node("Quitter")->add_component<QuitAtFrame>()->at = 10;
  engine::FrameLoopOptions o;
  o.fixed_step = true;  // no limit: only the quit ends it
  const engine::FrameLoopResult r = engine::run_frame_loop(engine, o);
  EXPECT_EQ(r.frames, 10);
  EXPECT_TRUE(r.quit_requested);
}

}  // namespace
