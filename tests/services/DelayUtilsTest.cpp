/*
 * Checks delayed actions, run as routines on a host component, by stepping an engine by hand in
 * 1/60 s frames and counting how often the action ran. The fixture builds the engine before the
 * node and its host, and the tests start the routines through that host, so its node's active
 * state governs them. One more test puts the tracking component through the same engine.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_tree.h"
#include "services/AppTrackingController.h"
#include "services/DelayUtils.h"

namespace {

struct Host : engine::Component {};

struct DelayUtilsTest : ::testing::Test {
  engine::Engine eng;
  engine::Node* node = engine::create_node("host");
  Host* host = node->add_component<Host>();
  int calls = 0;
};

TEST_F(DelayUtilsTest, ActionRunsOnceAfterTheWaitInGameTime) {
  host->start_routine(DelayUtils::WaitThenCall(0.5f, [this] { ++calls; }));
  eng.step_frames(29, 1.0f / 60);
  // 29 frames make about 0.483 s, just short of the wait; the next two reach 0.517 s, so rounding
  // in the summed time cannot decide the result.
  EXPECT_EQ(calls, 0);
  eng.step_frames(2, 1.0f / 60);
  EXPECT_EQ(calls, 1);
  eng.step_frames(60, 1.0f / 60);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayUtilsTest, ZeroWaitStillRunsOnALaterFrame) {
  host->start_routine(DelayUtils::waitThenRun(0, [this] { ++calls; }));
  EXPECT_EQ(calls, 0) << "never inside the call that starts the routine";
  eng.frame(1.0f / 60);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayUtilsTest, TheWaitStandsStillWhileTimeIsFrozen) {
  eng.clock().set_time_scale(0);
  host->start_routine(DelayUtils::WaitThenCall(0.1f, [this] { ++calls; }));
  eng.step_frames(60, 1.0f / 60);
  EXPECT_EQ(calls, 0);
  eng.clock().set_time_scale(1);
  eng.step_frames(10, 1.0f / 60);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayUtilsTest, AnEmptyActionEndsQuietlyAndAnInactiveOwnerNeverRunsIt) {
  const auto quiet = host->start_routine(DelayUtils::WaitThenCall(0.1f, nullptr));
  host->start_routine(DelayUtils::WaitThenCall(0.2f, [this] { ++calls; }));
  // 8 frames are 0.133 s: past the first wait of 0.1 s, but short of the second's 0.2 s, which is
  // still pending when the node goes inactive.
  eng.step_frames(8, 1.0f / 60);
  EXPECT_FALSE(eng.routines().is_running(quiet));
  node->set_active(false);
  eng.step_frames(30, 1.0f / 60);
  node->set_active(true);
  // Half a second is far more than the wait had left, so a routine that resumed on reactivation
  // would be caught here.
  eng.step_frames(30, 1.0f / 60);
  EXPECT_EQ(calls, 0);
}

// The tracking prompt exists on no platform of this build: the home screen carries the
// component, and making it or asking it to track changes nothing a player could see or keep.
TEST_F(DelayUtilsTest, TheTrackingConsentStubDoesNothing) {
  engine::LogCapture log;
  engine::Node* screen = engine::create_node("Screen");
  auto* tracking = screen->add_component<AppTrackingController>();
  tracking->StartTracking();
  eng.step_frames(3, 1.0f / 60);
  tracking->StartTracking();
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(screen->child_count(), 0u);
  EXPECT_TRUE(screen->active_self());
}

}  // namespace
