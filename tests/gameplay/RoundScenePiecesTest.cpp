// Pieces the round scene carries besides the round itself: the test driver the console pops,
// and the notch margins of its top row, which do nothing off the notched phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/TestGameController.h"
#include "tests/gameplay/RoundWorld.h"
#include "ui/IphoneXTop.h"

namespace {

using roundtest::RoundWorld;
using testsupport::FRAME;

TEST(RoundScenePieces, TheConsolePopsTheTestObjectToThreeAndBackInATenthOfASecondEach) {
  RoundWorld world;
  world.StartRound("tutorial");
  TestGameController* driver = TestGameController::Current();
  ASSERT_NE(driver, nullptr) << "the round scene carries the test driver";
  engine::Node* target = driver->testObj.get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->name(), "PauseButton");

  target->transform().set_local_scale({2, 2, 2});  // whatever it was, the pop starts from 1
  ASSERT_TRUE(world.engine.console().execute(TestGameController::COMMAND));
  // Checked before any frame runs: the command itself must reset the scale, not the animation's
  // first step.
  EXPECT_FLOAT_EQ(target->transform().local_scale().x, 1.0f);
  float largest = 0;
  for (int i = 0; i < 6; ++i) {  // 0.1 s
    world.engine.frame(1.0f / 60);
    // Keeps the highest scale seen after any of the six frames, so the peak need not fall on the
    // last one.
    largest = std::max(largest, target->transform().local_scale().x);
  }
  EXPECT_NEAR(largest, 3.0f, 0.05f);
  // Six frames cover the way back; the two extra ones absorb rounding in the summed frame times
  // and show that the scale then rests at 1.
  for (int i = 0; i < 8; ++i) world.engine.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(target->transform().local_scale().x, 1.0f);
  EXPECT_FLOAT_EQ(target->transform().local_scale().y, 1.0f);
}

TEST(RoundScenePieces, TheTopRowCarriesTheNotchMarginsWhichLeaveItWhereItIsOffTheNotchedPhone) {
  RoundWorld world;
  ASSERT_TRUE(world.Flow()->StartGame(GameMode::FreePlay, "tutorial"));
  // Loaded by hand because StartRound would also run a frame, and the positions must be recorded
  // before that. StartGame comes first, as it does there.
  world.engine.tree().load_scene_now(GAME_SCENE);
  // As built, before any component has started.
  const auto tops = world.engine.tree().find_components<IphoneXTop>();
  std::vector<std::string> names;
  std::vector<engine::Vec2> built;
  int headers = 0;
  for (IphoneXTop* top : tops) {
    names.push_back(top->node()->name());
    built.push_back(top->node()->rect_transform()->anchored_position);
    headers += top->isCreateHeader ? 1 : 0;
    ASSERT_NE(top->canvas.get(), nullptr);
    EXPECT_NE(top->canvas->rect_transform(), nullptr) << "the margin is a share of the canvas's height";
  }
  // Sorts a copy, so the check does not depend on the order in which components are found. The
  // original names must keep matching tops and built by index for the loop below.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"HealthBar", "PauseButton", "TextInfo"}));
  EXPECT_EQ(headers, 1) << "one strip covers the notch";
  // Taken before the first frame as the baseline for spotting an added strip. The empty case is
  // guarded here because the assertion on it comes later.
  const size_t canvasChildren = tops.empty() ? 0 : tops[0]->canvas->child_count();

  world.engine.frame(FRAME);
  world.engine.frame(FRAME);
  for (size_t i = 0; i < tops.size(); ++i) {
    // Compared exactly, without tolerance: off the notched phone the position must not be touched
    // at all.
    EXPECT_EQ(tops[i]->node()->rect_transform()->anchored_position.x, built[i].x) << names[i];
    EXPECT_EQ(tops[i]->node()->rect_transform()->anchored_position.y, built[i].y) << names[i];
  }
  ASSERT_FALSE(tops.empty());
  EXPECT_EQ(tops[0]->canvas->child_count(), canvasChildren) << "no header strip on this device";
  EXPECT_EQ(tops[0]->canvas->find(IPHONE_X_HEADER_TEMPLATE), nullptr);
}

}  // namespace
