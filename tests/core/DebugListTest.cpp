/*
 * Runs the kc and sc console commands as text lines against a stub scene, then checks the static
 * notDie flag, the stage swaps, the level flow's flag and the captured warnings. The fixture owns
 * the engine and one started DebugList. Place rebuilds the hub and level flow for a table row,
 * which then executes its command and reads the stubs. Since notDie is static and outlives the
 * nodes, it is reset around the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DebugList.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/ILevelFlow.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// A main scene hub with or without a round, counting the stage swaps it is asked for.
class TestHub : public GameStatic {
 public:
  bool round = false;
  int stageSwaps = 0;
  void SwapStageCharacters() override { ++stageSwaps; }

 protected:
  std::optional<int> RoundGameState() const override { return round ? std::optional<int>(2) : std::nullopt; }
};

// The level flow as the debug list sees it.
class TestLevelFlow : public engine::Component, public ILevelFlow {
 public:
  bool isSwapCharacter = false;
  int flips = 0;
  bool IsSwapCharacter() const override { return isSwapCharacter; }
  void SetSwapCharacter(bool swap) override {
    isSwapCharacter = swap;
    // Counts calls, not changes: after two swaps the flag is false again, so only this count tells
    // them from none at all.
    ++flips;
  }
};

class DebugListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GamePrefs().open_memory();
    DebugList::ResetForTests();
    list_ = engine::create_node("DebugList")->add_component<DebugList>();
    engine_.step_frames(1);
  }
  void TearDown() override {
    DebugList::ResetForTests();
    GamePrefs().open_memory();
  }
  // A hub (with a round or not) and a level flow, each only when asked for; none of the last call's.
  void Place(bool hub, bool round, bool levelFlow) {
    if (hub_) engine::destroy(hub_->node());
    if (flow_) engine::destroy(flow_->node());
    // Cleared at once because the destroyed components must not be touched again, and the tests
    // read null as absent.
    hub_ = nullptr;
    flow_ = nullptr;
    // This frame carries out the destruction, so the old hub is gone before its replacement is
    // created.
    engine_.step_frames(1);
    if (hub) {
      hub_ = engine::create_node("Main")->add_component<TestHub>();
      hub_->songData = std::make_shared<SongData>();
      hub_->round = round;
    }
    if (levelFlow) {
      flow_ = engine::create_node("LevelFlow")->add_component<TestLevelFlow>();
      // Nothing here clears the live flow for a row without one; the NoLevelFlow row relies on a
      // destroyed flow no longer counting as live.
      ILevelFlow::SetLive(flow_);
    }
    engine_.step_frames(1);
  }

  engine::Engine engine_;
  DebugList* list_ = nullptr;
  TestHub* hub_ = nullptr;
  TestLevelFlow* flow_ = nullptr;
};

TEST_F(DebugListTest, StartHidesTheTestObjectsAndRegistersTheCommands) {
  engine::Node* a = engine::create_node("testA");
  engine::Node* b = engine::create_node("testB");
  engine::Node* gone = engine::create_node("gone");
  auto* fresh = engine::create_node("fresh")->add_component<DebugList>();
  // Filled before the frame below, since the component hides its listed objects when it starts.
  fresh->listTestObject = {engine::Handle<engine::Node>(a), engine::Handle<engine::Node>(gone),
                           engine::Handle<engine::Node>(b)};
  engine::destroy(gone);  // a listed object destroyed before the start is skipped
  engine_.step_frames(1);
  EXPECT_FALSE(a->active_self());
  EXPECT_FALSE(b->active_self());

  const auto lines = engine::Console::current()->describe();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "kc (int): Khong chet"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "sc: Swap Character"), lines.end());
}

TEST(DebugListEarly, CommandsWorkBeforeTheFirstFrame) {
  // A line typed at launch reaches the console with the first frame's worker results, before
  // any component has started.
  DebugList::ResetForTests();
  engine::Engine engine;
  engine::create_node("DebugList")->add_component<DebugList>();
  LogCapture logs;
  // No frame has run, so this passes only if the commands are registered before the start step.
  // The fixture is not used because its SetUp steps a frame.
  EXPECT_TRUE(engine::Console::current()->execute("kc 1"));
  EXPECT_TRUE(DebugList::notDie);
  EXPECT_EQ(logs.count(LogLevel::WARNING, "unknown command"), 0);
  DebugList::ResetForTests();
}

struct NotDieCase {
  const char* line;
  bool roundRunning;
  bool expected;
};

TEST_F(DebugListTest, KcSwitchesTheNoDeathMode) {
  // Zero turns the mode on just as 1 does; -1 turns it off.
  const NotDieCase cases[] = {
      {"kc 0", true, true},  {"kc 1", true, true},  {"kc -1", true, false},
      {"kc 0", false, true}, {"kc 1", false, true}, {"kc -1", false, false},
  };
  for (const NotDieCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.roundRunning ? " with a round" : " without a round"));
    Place(true, c.roundRunning, false);
    // Starts from the opposite value so the check proves a write: for kc -1 the flag is true first
    // and must end false.
    DebugList::notDie = !c.expected;
    LogCapture capture;
    ASSERT_TRUE(engine::Console::current()->execute(c.line));
    EXPECT_EQ(DebugList::notDie, c.expected) << "kept for the round whether or not one runs";
    if (c.roundRunning) {
      EXPECT_EQ(capture.count_level(LogLevel::WARNING), 0);
    } else {
      EXPECT_EQ(capture.count(LogLevel::WARNING, "no round is running"), 1);
    }
  }
}

struct SwapCase {
  const char* name;
  bool levelFlow;
  bool hub;
  int stageSwaps;
  int warnings;
};

TEST_F(DebugListTest, ScTwiceFlipsBackAndSwapsTheStageTwice) {
  // With both present, two commands take the flag from false to true and back, and swap the stage
  // twice. Without a hub the flag still flips, with no warning. Without a level flow the hub is
  // there yet gets no swap, and each command warns once, giving 2.
  const SwapCase cases[] = {
      {"LevelFlowAndHub", true, true, 2, 0},
      {"LevelFlowBeforeTheHub", true, false, 0, 0},
      {"NoLevelFlow", false, true, 0, 2},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.hub, true, c.levelFlow);
    LogCapture capture;
    ASSERT_TRUE(engine::Console::current()->execute("sc"));
    ASSERT_TRUE(engine::Console::current()->execute("sc"));
    if (flow_) {
      EXPECT_FALSE(flow_->isSwapCharacter) << "two swaps leave the flag as it was";
      EXPECT_EQ(flow_->flips, 2);
    }
    EXPECT_EQ(hub_ ? hub_->stageSwaps : 0, c.stageSwaps);
    EXPECT_EQ(capture.count(LogLevel::WARNING, "no level flow exists"), c.warnings);
  }
}

}  // namespace
