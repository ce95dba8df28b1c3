/*
 * Checks that the high-score view looks up a stored score by song id, writes it into its label
 * with digit grouping, and hides its own node when there is no score. Preferences are opened in
 * memory around each test.
 */
#include <gtest/gtest.h>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "gameplay/HighScore.h"

namespace {

struct HighScoreTest : ::testing::Test {
  void SetUp() override { GamePrefs().open_memory(); }
  void TearDown() override { GamePrefs().open_memory(); }
  engine::Engine eng;
};

TEST_F(HighScoreTest, NoStoredScoreWritesZeroAndHidesTheView) {
  engine::Node* view = engine::create_node("Highscore");
  auto* label = view->add_component<engine::Text>();
  auto* high = view->add_component<HighScore>();
  high->RefreshInfo("sunrise_drive");
  // The text is written even though the view is then hidden.
  EXPECT_EQ(label->text, "Highscore: 0");
  EXPECT_FALSE(view->active_self());
}

TEST_F(HighScoreTest, AStoredScoreIsWrittenWithGroupingAndShowsTheView) {
  GameStatic::saveHighScore("week-1", 12345);
  engine::Node* view = engine::create_node("Highscore");
  auto* label = view->add_component<engine::Text>();
  // The id must be set before the first frame, because the view reads it when it starts.
  view->add_component<HighScore>()->id = "week-1";
  eng.frame(1.0f / 60);  // the view refreshes itself when it starts
  EXPECT_EQ(label->text, "Highscore: 12,345");
  EXPECT_TRUE(view->active_self());
}

TEST_F(HighScoreTest, AHiddenViewWithItsLabelOnAChildComesBackWithTheNewScore) {
  GameStatic::saveHighScore("neon_tide", 880);
  engine::Node* view = engine::create_node("Highscore");
  auto* label = view->create_child("Label")->add_component<engine::Text>();
  auto* high = view->add_component<HighScore>();
  // No score is stored under this id, so the view hides itself; the next refresh must work on an
  // inactive node.
  high->RefreshInfo("tutorial");
  ASSERT_FALSE(view->active_self());
  high->RefreshInfo("neon_tide");
  EXPECT_TRUE(view->active_self());
  EXPECT_EQ(label->text, "Highscore: 880");
  EXPECT_EQ(high->id, "neon_tide");
}

}  // namespace
