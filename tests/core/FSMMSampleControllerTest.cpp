/*
 * Checks that FSMMSampleController creates its state machine in the start step, not when the
 * component is added, and that the machine then stays in its first state.
 */
#include <gtest/gtest.h>

#include "core/FSMMSampleController.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace {

TEST(FSMMSampleController, StartSetsUpItsMachineAndRestsInStart) {
  engine::Engine engine;
  engine::LogCapture capture;
  auto* sample = engine::create_node("sample")->add_component<FSMMSampleController>();
  EXPECT_FALSE(sample->fsm) << "the machine comes with the start step";
  engine.step_frames(1);
  ASSERT_TRUE(sample->fsm);
  CustomFSMManager& fsm = *sample->fsm;
  EXPECT_EQ(fsm.node(), sample->node());
  EXPECT_EQ(fsm.fsmName(), "FSMMSampleControllerFSM");
  EXPECT_EQ(fsm.stateTypeName(), "FSMMSampleController::SampleState");
  EXPECT_FALSE(fsm.autoUpdate());
  EXPECT_EQ(fsm.handlerCount(), 4u);
  EXPECT_EQ(fsm.currentStateValue<FSMMSampleController::SampleState>(), FSMMSampleController::SampleState::Start);
  // With autoUpdate off, nothing advances the machine unless its owner does, so ten more frames
  // must leave both the state and its time at 0.
  engine.step_frames(10);
  EXPECT_EQ(fsm.state(), 0);
  EXPECT_FLOAT_EQ(fsm.currentStateTime(), 0) << "the sample never steps its machine";
  EXPECT_EQ(capture.count_level(engine::LogLevel::ERROR), 0) << "every handler binds";
}

}  // namespace
