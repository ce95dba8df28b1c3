/*
 * Checks how rectangles are worked out from anchors, pivot, position and size. The first half
 * feeds a bare RectTransform and a parent rectangle to layout_rect, with no canvas involved. The
 * second half builds nodes on a canvas and checks their rectangles in screen pixels, where the
 * canvas scale and node scales apply and y is flipped to point down.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_test_scene.h"

using engine::Rect;
using engine::RectTransform;
using engine::ScreenRect;
using engine::Vec2;

namespace {

void expect_rect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.w, want.w, 1e-3f);
  EXPECT_NEAR(got.h, want.h, 1e-3f);
}

void expect_screen_rect(const ScreenRect& got, const ScreenRect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.w, want.w, 1e-3f);
  EXPECT_NEAR(got.h, want.h, 1e-3f);
}

struct LayoutCase {
  const char* name;
  Vec2 anchor_min, anchor_max, pivot, anchored_position, size_delta;
  Rect parent;
  Rect expected;
};

class LayoutRectTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutRectTest, RectangleFollowsAnchorsPivotAndOffsets) {
  const LayoutCase& c = GetParam();
  // No node is needed, since layout_rect gets the parent rectangle as an argument.
  RectTransform rt(nullptr);
  rt.anchor_min = c.anchor_min;
  rt.anchor_max = c.anchor_max;
  rt.pivot = c.pivot;
  rt.anchored_position = c.anchored_position;
  rt.size_delta = c.size_delta;
  // The size is the anchors' share of the parent plus size_delta, and the pivot sits at its place
  // between the anchors plus anchored_position. For "stretch_offsets" the width is 200 - 30 = 170,
  // the pivot x is 10 + 100 - 5 = 105, and the left edge is 105 - 85 = 20.
  expect_rect(engine::layout_rect(rt, c.parent), c.expected);
}

// The corner is away from the origin and the sides differ, so a forgotten parent offset or a
// swapped axis changes the result.
const Rect PARENT{10, 20, 200, 100};

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRectTest,
    ::testing::Values(
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 40}, PARENT, {85, 50, 50, 40}},
        LayoutCase{
            "centred_moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {15, -5}, {50, 40}, PARENT, {100, 45, 50, 40}},
        LayoutCase{
            "pivot_bottom_left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {50, 40}, PARENT, {110, 70, 50, 40}},
        LayoutCase{"pivot_top_right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {50, 40}, PARENT, {60, 30, 50, 40}},
        LayoutCase{"anchored_top_left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {30, 20}, PARENT, {15, 95, 30, 20}},
        LayoutCase{"stretch_full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, PARENT, PARENT},
        // offset_min (10, 5), offset_max (-20, -15): size_delta = max - min, position = lerp by pivot
        LayoutCase{"stretch_offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-5, -5}, {-30, -20}, PARENT, {20, 25, 170, 80}},
        LayoutCase{"stretch_width_fixed_height",
                   {0, 0.5f},
                   {1, 0.5f},
                   {0.5f, 0},
                   {0, 10},
                   {-20, 30},
                   PARENT,
                   {20, 80, 180, 30}},
        LayoutCase{"split_anchors", {0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, PARENT, {60, 20, 100, 50}},
        LayoutCase{
            "negative_size_delta_shrinks", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-200, -100}, PARENT, {10, 20, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutOffsets, OffsetsSetTheSameRectangleAsSizeDelta) {
  RectTransform rt(nullptr);
  rt.anchor_min = {0, 0};
  rt.anchor_max = {1, 1};
  rt.set_offset_min({10, 5});
  // Setting one corner must leave the other where it was. With full anchors the offsets are
  // measured from the parent's edges: x runs from 10 + 10 = 20 to 210 - 20 = 190, and y from 20 +
  // 5 = 25 to 120 - 15 = 105.
  rt.set_offset_max({-20, -15});
  expect_rect(engine::layout_rect(rt, PARENT), {20, 25, 170, 80});
}

class CanvasLayoutTest : public ui_test::UiTest {};

TEST_F(CanvasLayoutTest, ScreenRectIsYDownAndFollowsTheCanvasScale) {
  engine::Screen::set_size(1280, 2276);  // twice the reference: scale 2
  engine::Node* canvas = make_canvas();
  canvas->add_component<engine::CanvasScaler>();
  engine::Node* panel = make_rect(canvas, "Panel", {100, 200}, {50, 40});  // canvas units, y up
  // The panel covers x 75..125 and y 180..220. At scale 2 its left edge is at 150 and its top edge
  // 440 pixels above the bottom of the screen, hence 2276 - 440 for a y that counts from the top.
  expect_screen_rect(engine::screen_rect(panel), {150, 2276 - 440, 100, 80});
  expect_screen_rect(engine::screen_rect(canvas), {0, 0, 1280, 2276});
}

TEST_F(CanvasLayoutTest, ScaleAppliesAboutThePivotToTheNodeAndItsChildren) {
  engine::Node* canvas = make_canvas();
  engine::Node* panel = make_rect(canvas, "Panel", {200, 300}, {100, 100});  // spans 150..250, 250..350
  // The pivot is the centre (200, 300), so the panel grows evenly to x 100..300 and y 200..400.
  // Its size_delta stays 100 x 100.
  panel->transform().set_local_scale({2, 2, 1});
  engine::Node* child = panel->create_child("Child");
  RectTransform& rt = child->make_rect_transform();
  rt.anchor_min = rt.anchor_max = {0, 0};
  rt.pivot = {0, 0};
  rt.anchored_position = {10, 10};
  rt.size_delta = {10, 10};
  const float h = 1138;
  expect_screen_rect(engine::screen_rect(panel), {100, h - 400, 200, 200});
  // The child's corner sits 10 units into the panel: 20 pixels at scale 2, from the panel's corner.
  expect_screen_rect(engine::screen_rect(child), {120, h - 240, 20, 20});
  auto placement = engine::ui_placement(child);
  ASSERT_TRUE(placement);
  // The child's own scale is 1; the 2 comes from the panel above it.
  EXPECT_FLOAT_EQ(placement->parent_scale.x, 2);
}

TEST_F(CanvasLayoutTest, NodeOutsideACanvasHasNoRectangle) {
  engine::Node* plain = engine::create_node("World");
  plain->make_rect_transform();
  // A RectTransform alone is not enough: without a canvas above it there is no placement, and the
  // screen rectangle comes back empty.
  EXPECT_FALSE(engine::ui_placement(plain));
  EXPECT_TRUE(engine::screen_rect(plain).empty());
}

TEST_F(CanvasLayoutTest, RootCanvasDrivesItsRectTransformForGameCode) {
  engine::Screen::set_size(1080, 1920);
  engine::Node* canvas = make_canvas();
  auto* scaler = canvas->add_component<engine::CanvasScaler>();
  scaler->match = 1;
  engine_.step_frames(1);
  const RectTransform* rt = canvas->rect_transform();
  ASSERT_NE(rt, nullptr);
  // Match 1 follows the height, so the canvas is 1138 units high and 1080 / sf = 640.125 wide. The
  // size is given in canvas units and the scale carries the factor to pixels.
  const float sf = 1920.0f / 1138.0f;
  EXPECT_EQ(rt->anchor_min, (Vec2{0, 0}));
  EXPECT_EQ(rt->anchor_max, (Vec2{0, 0}));
  EXPECT_NEAR(rt->size_delta.x, 1080 / sf, 1e-2f);
  EXPECT_NEAR(rt->size_delta.y, 1138, 1e-2f);
  EXPECT_NEAR(rt->local_scale().x, sf, 1e-5f);
}

}  // namespace
