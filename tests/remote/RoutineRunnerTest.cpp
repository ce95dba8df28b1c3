/*
 * Checks that RoutineRunner gives a routine a host object of its own, which lasts through a scene
 * load and is gone once the routine has ended. The Steps coroutine writes to a trace as it starts
 * and ends, Hosts counts the hosts in the tree, and the tests step frames by hand and compare
 * both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "remote/RoutineRunner.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The trace is held by reference inside the coroutine, so it must outlive the routine. Each wait
// is half a frame long, so a full frame is enough to get past it.
engine::Routine Steps(std::vector<std::string>& trace, int frames) {
  trace.push_back("start");
  for (int i = 0; i < frames; ++i) co_await engine::wait_seconds(FRAME / 2);
  trace.push_back("end");
}

int Hosts(engine::Engine& e) { return static_cast<int>(e.tree().find_components<RoutineHost>().size()); }

}  // namespace

TEST(RoutineRunnerTest, ARoutineRunsOnAHostOfItsOwnThroughASceneLoadAndTheHostGoesWithIt) {
  engine::Engine e;
  engine::register_scene("RoutineRunnerEmpty", [] { engine::create_node("Floor"); });
  std::vector<std::string> trace;
  const engine::RoutineHandle handle = RoutineRunner::StartRoutine(Steps(trace, 3));
  // No frame has run yet: StartRoutine itself carries the routine to its first wait.
  EXPECT_EQ(trace, std::vector<std::string>{"start"});
  EXPECT_EQ(Hosts(e), 1);
  EXPECT_TRUE(e.routines().is_running(handle));
  e.tree().load_scene_now("RoutineRunnerEmpty");
  e.frame(FRAME);
  EXPECT_EQ(Hosts(e), 1) << "a scene change does not cut the routine short";
  for (int i = 0; i < 4; ++i) e.frame(FRAME);
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "end"}));
  EXPECT_FALSE(e.routines().is_running(handle));
  EXPECT_EQ(Hosts(e), 0);
}

TEST(RoutineRunnerTest, EachRoutineHasItsOwnHostAndOneEndedAtOnceLeavesNoneBehind) {
  engine::Engine e;
  std::vector<std::string> quick, slow;
  // With no waits the routine ends inside StartRoutine, before any frame.
  RoutineRunner::StartRoutine(Steps(quick, 0));
  RoutineRunner::StartRoutine(Steps(slow, 2));
  EXPECT_EQ(quick, (std::vector<std::string>{"start", "end"}));
  e.frame(FRAME);
  EXPECT_EQ(Hosts(e), 1) << "only the routine still running keeps its host";
  for (int i = 0; i < 3; ++i) e.frame(FRAME);
  EXPECT_EQ(slow, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(Hosts(e), 0);
}
