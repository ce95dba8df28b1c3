#include "core/DebugList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class DebugListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugList::ResetForTests();
    list_ = engine::create_node("DebugList")->add_component<DebugList>();
    engine_.step_frames(1);
  }
  void TearDown() override { DebugList::ResetForTests(); }

  engine::Engine engine_;
  DebugList* list_ = nullptr;
};

TEST_F(DebugListTest, StartHidesTheTestObjectsAndRegistersTheCommands) {
  engine::Node* a = engine::create_node("testA");
  engine::Node* b = engine::create_node("testB");
  engine::Node* gone = engine::create_node("gone");
  auto* fresh = engine::create_node("fresh")->add_component<DebugList>();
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
  const NotDieCase cases[] = {
      {"kc 0", true, true}, {"kc 1", true, true}, {"kc -1", true, false},
      {"kc 0", false, true}, {"kc 1", false, true}, {"kc -1", false, false},
  };
  for (const NotDieCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.roundRunning ? " with a round" : " without a round"));
    DebugList::notDie = !c.expected;
    std::vector<bool> told;
    DebugList::targets.onNotDieChanged = nullptr;
    if (c.roundRunning) DebugList::targets.onNotDieChanged = [&](bool on) { told.push_back(on); };
    LogCapture capture;
    ASSERT_TRUE(engine::Console::current()->execute(c.line));
    EXPECT_EQ(DebugList::notDie, c.expected) << "kept for the round whether or not one runs";
    if (c.roundRunning) {
      EXPECT_EQ(told, (std::vector<bool>{c.expected}));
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
  const SwapCase cases[] = {
      {"LevelFlowAndHub", true, true, 2, 0},
      {"LevelFlowBeforeTheHub", true, false, 0, 0},
      {"NoLevelFlow", false, true, 0, 2},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool isSwapCharacter = false;
    int flips = 0;
    int swaps = 0;
    DebugList::targets = DebugTargets{};
    if (c.levelFlow)
      DebugList::targets.flipSwapCharacter = [&] {
        isSwapCharacter = !isSwapCharacter;
        ++flips;
      };
    if (c.hub) DebugList::targets.swapStageCharacters = [&] { ++swaps; };
    LogCapture capture;
    ASSERT_TRUE(engine::Console::current()->execute("sc"));
    ASSERT_TRUE(engine::Console::current()->execute("sc"));
    EXPECT_FALSE(isSwapCharacter) << "two swaps leave the flag as it was";
    EXPECT_EQ(flips, c.levelFlow ? 2 : 0);
    EXPECT_EQ(swaps, c.stageSwaps);
    EXPECT_EQ(capture.count(LogLevel::WARNING, "no level flow exists"), c.warnings);
  }
  DebugList::targets = DebugTargets{};
}

}  // namespace
