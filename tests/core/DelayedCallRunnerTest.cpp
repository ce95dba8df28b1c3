/*
 * Schedules calls on the shared DelayedCallRunner, steps the engine by hand and checks when and in
 * what order they run. The runner is made by the first Instance() read, so the fixture resets it
 * before each test to keep pending calls from crossing over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/DelayedCallRunner.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_registry.h"

namespace {

class DelayedCallRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { DelayedCallRunner::ResetForTests(); }
  engine::Engine engine_;
};

struct ScaleCase {
  float timeScale;
  int64_t calledOnFrame;  ///< frame (0.1 s of real time each) that runs the call; 0: never
};

TEST_F(DelayedCallRunnerTest, DelayIsGameTimeAndFollowsTheTimeScale) {
  // A delay of 1.0 at 0.1 s per frame takes 10 frames at scale 1. At scale 2 each frame adds 0.2 s
  // of game time, so 5 are enough; at scale 0 no game time passes and 30 frames bring no call.
  for (const ScaleCase c : {ScaleCase{1, 10}, ScaleCase{2, 5}, ScaleCase{0, 0}}) {
    SCOPED_TRACE(c.timeScale);
    engine_.clock().set_time_scale(c.timeScale);
    // The engine is shared by the rows and its frame count keeps growing, so frames are counted
    // from here.
    const int64_t start = engine_.clock().frame_count();
    std::vector<int64_t> calls;
    DelayedCallRunner::Instance()->PlayAfterTime(1.0f, [&] { calls.push_back(engine_.clock().frame_count() - start); });
    for (int i = 0; i < 30; ++i) engine_.frame(0.1f);
    if (c.calledOnFrame == 0) {
      EXPECT_TRUE(calls.empty());
    } else {
      EXPECT_EQ(calls, (std::vector<int64_t>{c.calledOnFrame})) << "once, on the frame the delay has passed";
    }
    // A frozen call is dropped with its runner, so the next case starts clean.
    engine::destroy(DelayedCallRunner::Instance()->node());
    engine_.step_frames(1);
  }
}

TEST_F(DelayedCallRunnerTest, FirstReadMakesARunnerThatRunsItsCalls) {
  DelayedCallRunner* runner = DelayedCallRunner::Instance();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->node()->name(), "DelayedCallRunner");
  EXPECT_EQ(runner->node()->component_count(), 1u);
  int called = 0;
  runner->PlayAfterTime(0.05f, [&] { ++called; });
  engine_.step_frames(10);
  EXPECT_EQ(called, 1);
}

TEST_F(DelayedCallRunnerTest, CallsAreIndependentAndSurviveSceneLoads) {
  engine::register_scene("DelayedCallRunnerTestNext", [] {});
  // Scheduled as 3, 1, 2 so that the expected 1, 2, 3 can come only from the delays, not from the
  // order of the requests.
  std::vector<int> order;
  DelayedCallRunner::Instance()->PlayAfterTime(0.3f, [&] { order.push_back(3); });
  DelayedCallRunner::Instance()->PlayAfterTime(0.1f, [&] { order.push_back(1); });
  DelayedCallRunner::Instance()->PlayAfterTime(0.2f, nullptr);  // an empty action just waits
  DelayedCallRunner::Instance()->PlayAfterTime(0.2f, [&] { order.push_back(2); });
  engine::scene_tree().load_scene_now("DelayedCallRunnerTestNext");
  // 20 frames of 0.05 s make 1 s, well past the longest delay of 0.3 s, so a repeated call would
  // show up too.
  for (int i = 0; i < 20; ++i) engine_.frame(0.05f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "each call once, each after its own delay";
}

}  // namespace
