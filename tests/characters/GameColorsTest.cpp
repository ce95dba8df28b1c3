/*
 * Checks how a count picks a box colour, when the component registers itself, and what a table
 * that is too short gives.
 */
#include <gtest/gtest.h>

#include "characters/GameColors.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace {

TEST(GameColorsTest, CountsPickTheirEntries) {
  struct Case {
    int count;
    int index;
  };
  // The counts sit at the edges of the ranges: 10 and 14 share index 6, and 15 moves on to 7. Zero
  // and negative counts share index 5 with 6 to 9, and from 100 up the last index is used.
  const Case cases[] = {{1, 0},   {5, 4},   {6, 5},   {9, 5},   {0, 5},    {-3, 5},   {10, 6},  {14, 6},
                        {15, 7},  {19, 7},  {20, 8},  {29, 8},  {30, 9},   {39, 9},   {40, 10}, {49, 10},
                        {50, 11}, {69, 11}, {70, 12}, {99, 12}, {100, 13}, {5000, 13}};
  for (const Case& k : cases) EXPECT_EQ(GameColors::BoxColorIndex(k.count), k.index) << k.count;
}

TEST(GameColorsTest, ReadsItsTableAndRegistersItselfAtStart) {
  engine::Engine engine;
  auto* colors = engine::create_node("colors")->add_component<GameColors>();
  colors->boxColors = GameColors::DefaultBoxColors();
  ASSERT_EQ(colors->boxColors.size(), 14u);
  EXPECT_EQ(colors->getBoxColor(0), colors->getBoxColor(7));
  EXPECT_EQ(colors->getBoxColor(5), colors->boxColors[4]);
  EXPECT_EQ(colors->getBoxColor(100), colors->boxColors[13]);
  // Adding the component does not register it yet; that takes the first frame.
  EXPECT_EQ(GameColors::ins.get(), nullptr);
  engine.step_frames(1);
  EXPECT_EQ(GameColors::ins.get(), colors);
}

TEST(GameColorsTest, AShortTableGivesWhiteWithOneWarning) {
  engine::Engine engine;
  auto* colors = engine::create_node("colors")->add_component<GameColors>();
  colors->boxColors = {engine::Color::black()};
  engine::LogCapture log;
  EXPECT_EQ(colors->getBoxColor(1), engine::Color::black());
  // Count 50 needs index 11 but the table ends at 0. The second miss, for 60, adds no further
  // warning.
  EXPECT_EQ(colors->getBoxColor(50), engine::Color::white());
  EXPECT_EQ(colors->getBoxColor(60), engine::Color::white());
  EXPECT_EQ(log.count(engine::LogLevel::WARNING, "14 are needed"), 1);
}

}  // namespace
