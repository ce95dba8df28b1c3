/*
 * Checks a popup that jumps its panel between two marker nodes, one for the hidden place and one
 * for the shown place. The fixture puts the markers and the panel under one parent and runs a
 * frame, so the popup has had its start before a test uses it. Only ReShow needs time to pass; the
 * other moves are checked right after the call.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/transform.h"
#include "ui/Popup.h"

namespace {

constexpr float FRAME = 1.0f / 60;

struct PopupTest : ::testing::Test {
  // The engine is a member, so it already exists when this body creates the first node.
  PopupTest() {
    engine::Node* parent = engine::create_node("Screen");
    parent->make_rect_transform();
    hidden = parent->create_child("Hidden");
    hidden->make_rect_transform().anchored_position = {0, -2000};
    shownAt = parent->create_child("Shown");
    // Differs from the hidden place in both x and y, so a move of only one of them would be
    // noticed.
    shownAt->make_rect_transform().anchored_position = {10, 20};
    panel = parent->create_child("Panel");
    panel->make_rect_transform().anchored_position = {0, -2000};
    popup = panel->add_component<Popup>();
    popup->hidePos = engine::Handle<engine::Node>(hidden);
    popup->showPos = engine::Handle<engine::Node>(shownAt);
    eng.frame(FRAME);
  }
  engine::Vec2 At() const { return panel->rect_transform()->anchored_position; }

  engine::Engine eng;
  engine::Node* hidden = nullptr;
  engine::Node* shownAt = nullptr;
  engine::Node* panel = nullptr;
  Popup* popup = nullptr;
};

TEST_F(PopupTest, ShowingActivatesAnInactivePanelAndJumpsItToTheShownPlace) {
  EXPECT_FALSE(popup->isShow()) << "a new popup counts as hidden";
  panel->set_active(false);
  popup->showPopup();
  EXPECT_TRUE(panel->active_self());
  EXPECT_TRUE(popup->isShow());
  EXPECT_FLOAT_EQ(At().x, 10);
  EXPECT_FLOAT_EQ(At().y, 20);
}

TEST_F(PopupTest, HidingMovesThePanelAwayAndLeavesItActive) {
  popup->showPopup();
  popup->hidePopup();
  EXPECT_FALSE(popup->isShow());
  EXPECT_TRUE(panel->active_self());
  EXPECT_FLOAT_EQ(At().y, -2000);
}

TEST_F(PopupTest, ReShowHidesForAFifthOfASecondThenShowsAgain) {
  popup->showPopup();
  popup->ReShow();
  EXPECT_FALSE(popup->isShow());
  EXPECT_FLOAT_EQ(At().y, -2000);
  // 10 frames are 0.17 s, still inside the fifth of a second, and 3 more make 0.22 s.
  eng.step_frames(10, FRAME);
  EXPECT_FALSE(popup->isShow());
  eng.step_frames(3, FRAME);
  EXPECT_TRUE(popup->isShow());
  EXPECT_FLOAT_EQ(At().y, 20);
}

TEST_F(PopupTest, MoveGuiElementAndHidingBeforeStartDoNotNeedInit) {
  // No frame is run after this node is made, so its popup has not had its start when it is used.
  engine::Node* other = engine::create_node("Other");
  other->make_rect_transform();
  auto* fresh = other->add_component<Popup>();
  fresh->hidePos = engine::Handle<engine::Node>(hidden);
  fresh->hidePopup();  // before its start: the rectangle is taken then
  EXPECT_FLOAT_EQ(other->rect_transform()->anchored_position.y, -2000);
  fresh->MoveGuiElement({3, 4});
  EXPECT_FLOAT_EQ(other->rect_transform()->anchored_position.x, 3);
}

}  // namespace
