/*
 * Checks a list that keeps cells just for the rows near the viewport and reuses them as it
 * scrolls. The fixture supplies the rows through callbacks that read its own fields and count the
 * cells made and filled, so a test changes those fields, runs a frame and looks at which rows have
 * cells. Jumps, timed glides, reloads, uneven heights and drags are covered. A final test turns
 * the mouse wheel over a plain scroll view.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "ui_test_scene.h"

namespace {

class RecyclingListTest : public ui_test::UiTest {
 protected:
  // A 600-unit viewport at the top of a 1138-high canvas, with a list of `rows` rows.
  RecyclingListTest() {
    engine::Node* canvas = make_canvas();
    engine::Node* port = make_rect(canvas, "Viewport", {320, 700}, {640, 600});
    port->add_component<engine::Image>();
    port->add_component<engine::RectMask>();
    view = port->add_component<engine::ScrollView>();
    engine::Node* content = port->create_child("Content");
    content->make_rect_transform();
    view->content = content;
    list = port->add_component<engine::RecyclingList>();
    list->scroll = view;
    // The callbacks read the fixture's fields when called, so a test can change rows or heights
    // before the first frame, or later followed by reload().
    list->source.count = [this] { return rows; };
    // With no heights given, each row is 100 high. Otherwise the vector needs an entry for every
    // row, as the index is not checked.
    list->source.height = [this](int i) { return heights.empty() ? 100.0f : heights[static_cast<size_t>(i)]; };
    list->source.make = [this](const std::string& kind, engine::Node* parent) {
      ++made[kind];
      engine::Node* cell = parent->create_child("Cell");
      cell->make_rect_transform();
      cell->add_component<engine::Text>();
      return cell;
    };
    list->source.fill = [this](engine::Node* cell, int i) {
      // A reused cell still holds the text of its former row, so filling must overwrite it. The
      // text then tells which row the cell stands for.
      cell->get_component<engine::Text>()->text = "row " + std::to_string(i);
      ++fills;
    };
  }
  std::string shown(int i) {
    engine::Node* cell = list->cell_of(i);
    // A row without a cell gives an empty string, so a comparison fails cleanly instead of
    // following a null pointer.
    return cell ? cell->get_component<engine::Text>()->text : "";
  }

  int rows = 1000;
  std::vector<float> heights;
  std::map<std::string, int> made;
  int fills = 0;
  engine::ScrollView* view = nullptr;
  engine::RecyclingList* list = nullptr;
};

TEST_F(RecyclingListTest, AThousandRowsKeepOnlyTheVisibleCellsAndAMargin) {
  engine_.frame(1.0f / 60);
  // 6 rows of 100 in a 600 view, plus one beyond each edge (none above the first).
  EXPECT_EQ(list->first_shown(), 0);
  EXPECT_EQ(list->last_shown(), 6);
  EXPECT_EQ(list->cells_made(), 7u);
  EXPECT_EQ(shown(3), "row 3");
  EXPECT_FLOAT_EQ(list->content_height(), 100000.0f);

  for (int target : {250, 999, 500, 0}) {
    list->jump_to(target);
    engine_.frame(1.0f / 60);
    EXPECT_EQ(shown(target), "row " + std::to_string(target)) << target;
    // Looks 10 rows above the target, or at row 900 when the target is 0 and has nothing above it.
    EXPECT_EQ(list->cell_of(target >= 10 ? target - 10 : 900), nullptr) << "rows far out of view have no cell";
  }
  // At most 6 rows in view plus one on each side. The top of the list needed 7, and the first jump
  // into the middle may add the eighth.
  EXPECT_LE(list->cells_made(), 8u) << "cells are reused, not made per row";
  EXPECT_LE(list->cells_alive(), 8u);
}

TEST_F(RecyclingListTest, JumpToTheEndStopsAtTheLastFullView) {
  engine_.frame(1.0f / 60);
  // Row 999 cannot come to the top: scrolling ends at 100000 - 600 = 99400, where row 994 is first
  // in view. The margin adds row 993.
  list->jump_to(999);
  engine_.frame(1.0f / 60);
  EXPECT_EQ(list->last_shown(), 999);
  EXPECT_EQ(list->first_shown(), 993) << "the content cannot scroll past its end: rows 994..999 show";
}

TEST_F(RecyclingListTest, ScrollToGlidesWithItsEase) {
  engine_.frame(1.0f / 60);
  list->scroll_to(100, 0.5f, engine::Ease::LINEAR);
  engine_.step_frames(15, 1.0f / 60);
  // 15 frames are 0.25 s, half of the glide to row 100, so the list is near row 50. The wide
  // bounds allow for the frame on which the glide starts.
  const int midway = list->first_shown();
  EXPECT_GT(midway, 20);
  EXPECT_LT(midway, 80);
  engine_.step_frames(30, 1.0f / 60);
  EXPECT_EQ(shown(100), "row 100");
  EXPECT_EQ(list->first_shown(), 99);
}

TEST_F(RecyclingListTest, AGlideInRealTimeTakesItsSecondsWhateverTheTimeScaleAndEndsAtTheLastFullView) {
  engine_.frame(1.0f / 60);
  engine_.clock().set_time_scale(4);
  list->glide_unscaled = true;
  // The target is limited before the glide begins, so halfway is half of 99400: 49700, the top of
  // row 497. Without glide_unscaled, the time scale of 4 would end the glide in a quarter of a
  // second.
  list->scroll_to(2000, 1.0f, engine::Ease::LINEAR);  // past the end: rows 994..999 are the last view
  engine_.step_frames(31, 1.0f / 60);                 // the first step comes on the next frame
  EXPECT_EQ(list->first_in_view(), 497) << "half the time, half the way to the last view";
  EXPECT_EQ(list->last_in_view(), 502);
  engine_.step_frames(30, 1.0f / 60);
  EXPECT_EQ(list->first_in_view(), 994);
  EXPECT_EQ(list->last_in_view(), 999);
  EXPECT_EQ(list->first_shown(), 993) << "one row of margin above the view";
  engine_.clock().set_time_scale(1);
}

TEST_F(RecyclingListTest, ReloadAsksTheSourceAgainAndEachKindHasItsPool) {
  engine_.frame(1.0f / 60);
  rows = 3;
  // Row 0 now differs in kind from the others. A cell built for another kind cannot serve it, so
  // one "notice" is made.
  list->source.kind = [](int i) { return i == 0 ? std::string("notice") : std::string("song"); };
  list->reload();
  engine_.frame(1.0f / 60);
  EXPECT_EQ(shown(0), "row 0");
  EXPECT_EQ(list->cell_of(3), nullptr);
  EXPECT_EQ(made["notice"], 1);
  EXPECT_FLOAT_EQ(list->content_height(), 300.0f);
  const int before = fills;
  list->refresh();
  engine_.frame(1.0f / 60);
  EXPECT_EQ(fills, before + 3) << "refresh refills what shows";
  rows = 0;
  list->reload();
  engine_.frame(1.0f / 60);
  // With no rows there is no first row, which is reported as -1, and the old cells no longer
  // answer for a row.
  EXPECT_EQ(list->first_shown(), -1);
  EXPECT_EQ(list->cell_of(0), nullptr);
}

TEST_F(RecyclingListTest, RowsOfDifferentHeightsHangAtTheSumOfTheRowsAbove) {
  rows = 4;
  heights = {50, 200, 75, 100};
  engine_.frame(1.0f / 60);
  // Rows 0 and 1 take up 50 + 200 = 250. Since y points up in the UI, the cell hangs at -250.
  EXPECT_FLOAT_EQ(list->row_top(2), 250.0f);
  EXPECT_FLOAT_EQ(list->cell_of(2)->rect_transform()->anchored_position.y, -250.0f);
  EXPECT_FLOAT_EQ(list->cell_of(1)->rect_transform()->size_delta.y, 200.0f);
}

TEST_F(RecyclingListTest, DraggingScrollsTheCellsWithTheContent) {
  engine_.frame(1.0f / 60);
  // Drag up by 450 pixels inside the viewport.
  input().feed_touch(0, engine::TouchPhase::BEGAN, {320, 700});
  engine_.frame(1.0f / 60);
  for (int i = 1; i <= 9; ++i) {
    // Screen pixels with y down, so a falling y is an upward drag. The finger goes from 700 to 250
    // and stays within the viewport, which covers 138..738 on the screen.
    input().feed_touch(0, engine::TouchPhase::MOVED, {320, 700.0f - 50.0f * static_cast<float>(i)});
    engine_.frame(1.0f / 60);
  }
  input().feed_touch(0, engine::TouchPhase::ENDED, {320, 250});
  // Switched off before the frame that follows the release, so the list does not glide on.
  view->inertia = false;
  engine_.frame(1.0f / 60);
  // The full 450 pixels would put row 4 first in view and row 3 in the margin; the bound is looser
  // than that.
  EXPECT_GE(list->first_shown(), 2);
  EXPECT_EQ(shown(list->first_shown() + 1), "row " + std::to_string(list->first_shown() + 1));
}

}  // namespace

namespace {

class WheelTest : public ui_test::UiTest {};

TEST_F(WheelTest, TheWheelOverAScrollViewScrollsItAndNowhereElse) {
  engine::Node* canvas = make_canvas();
  engine::Node* port = make_rect(canvas, "Viewport", {320, 700}, {640, 600});
  port->add_component<engine::Image>();
  auto* view = port->add_component<engine::ScrollView>();
  engine::Node* content = port->create_child("Content");
  engine::RectTransform& rt = content->make_rect_transform();
  rt.anchor_min = {0, 1};
  rt.anchor_max = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.size_delta = {0, 3000};
  view->content = content;
  engine_.frame(1.0f / 60);

  input().feed_wheel(-2, {320, 400});  // two turns towards the player: further down the list
  engine_.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(rt.anchored_position.y, 2 * view->wheel_step);
  // Five turns up against the two turned down: the surplus must be cut off at 0.
  input().feed_wheel(5, {320, 400});  // back up, stopping at the top
  engine_.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(rt.anchored_position.y, 0);
  // Turned downwards on purpose. The list is at its top, so an upward turn would leave it at 0
  // even if it were wrongly received.
  input().feed_wheel(-1, {320, 1100});  // outside the view
  engine_.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(rt.anchored_position.y, 0);
}

}  // namespace
