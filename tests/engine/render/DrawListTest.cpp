/*
 * Builds small scenes and checks the draw commands they turn into: order, destination and source
 * rectangles, colours and clips. A test sets up nodes, calls build() for a new list and reads the
 * commands by index or in a loop. Destination rectangles are in screen pixels with y growing
 * downwards, while nodes are placed with y growing upwards, which is why canvas expectations
 * contain 1138 minus a top edge. The fixture provides the camera and a registered picture size,
 * and several canvas tests switch the camera's node off.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_test_scene.h"

using engine::DrawKind;
using engine::DrawList;
using engine::ScreenRect;
using engine::Vec2;

namespace {

// The engine, make_canvas and make_rect come from the base class. make_rect takes a centre
// measured from the parent's bottom-left corner, then a size: {320, 569} with {200, 100} covers x
// 220 to 420 and y 519 to 619.
class DrawListTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    // The source rectangles expected below are cut from this 100 x 50 size, so changing it changes
    // most of the numbers that involve the box picture.
    engine::manual_image_sizes().set("test/box.png", 100, 50);
    camera_ = engine::create_node("Camera")->add_component<engine::Camera>();
    camera_->transform().set_position({0, 0, -10});
    camera_->background = engine::Color{0.1f, 0.2f, 0.3f, 1};
  }
  // The size table is reached through a free function and is not part of the fixture, so an entry
  // left here would still be there for later tests.
  void TearDown() override { engine::manual_image_sizes().clear(); }

  engine::SpriteRenderer* make_sprite(const char* name, Vec2 at, int order = 0) {
    engine::Node* n = engine::create_node(name);
    n->transform().set_position({at.x, at.y, 0});
    auto* s = n->add_component<engine::SpriteRenderer>();
    s->sprite.path = "test/box.png";
    s->sorting_order = order;
    return s;
  }
  // Starts from an empty list on each call, so a test can change the scene and build again without
  // finding old commands in the result.
  DrawList build() {
    DrawList list;
    engine::build_draw_list(list);
    return list;
  }
  static void expect_rect(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
  }

  engine::Camera* camera_ = nullptr;
};

TEST_F(DrawListTest, SpriteIsPlacedAtItsNodeThroughTheCamera) {
  make_sprite("Box", {1, 0});
  const DrawList list = build();
  EXPECT_EQ(list.clear_color, camera_->background);
  ASSERT_EQ(list.commands.size(), 1u);
  const engine::DrawQuad& q = list.commands[0].quad;
  // 100 x 50 pixels at 100 per unit = 1 x 0.5 units = 113.8 x 56.9 screen pixels, centred.
  expect_rect(q.dst, {320 + 113.8f - 56.9f, 569 - 28.45f, 113.8f, 56.9f});
  expect_rect(q.src, {0, 0, 100, 50});
  ASSERT_EQ(q.image.kind, engine::DrawImage::Kind::FILE);
  EXPECT_EQ(*q.image.path, "test/box.png");
}

// The depth step puts Far (z = 3) before Near (z = 0), because the camera looks from z = -10 and
// the farther sprite must be painted first. Near and SameB tie on layer, order and depth, so the
// one created earlier comes first.
TEST_F(DrawListTest, SpritesDrawBySortingOrderThenDepthThenCreation) {
  make_sprite("Front", {0, 0}, 5);
  make_sprite("Back", {0, 0}, -1);
  auto* far = make_sprite("Far", {0, 0}, 0);
  far->transform().set_position({0, 0, 3});
  make_sprite("Near", {0, 0}, 0);
  auto* first = make_sprite("SameA", {0, 0}, 0);
  make_sprite("SameB", {0, 0}, 0);
  first->sorting_layer = 1;  // a higher layer beats every order
  const DrawList list = build();
  ASSERT_EQ(list.commands.size(), 6u);
  // Identify by tint.
  std::vector<engine::SpriteRenderer*> all = engine_.tree().find_components<engine::SpriteRenderer>();
  // A command doesn't say which sprite it came from, so the index is stored in the red channel and
  // read back as red * 10, rounded: sprite 3 gets 0.3 and reads as 3. This relies on
  // find_components returning the sprites in creation order.
  for (size_t i = 0; i < all.size(); ++i) all[i]->color = engine::Color{static_cast<float>(i) / 10, 0, 0, 1};
  const DrawList tinted = build();
  std::vector<int> order;
  for (const auto& c : tinted.commands) order.push_back(static_cast<int>(std::lround(c.quad.color.r * 10)));
  // Creation order: Front 0, Back 1, Far 2, Near 3, SameA 4, SameB 5.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5, 0, 4}));
}

TEST_F(DrawListTest, NegativeScaleFlipsAboutThePivotAndHiddenSpritesAreSkipped) {
  auto* s = make_sprite("Flip", {0, 0});
  s->sprite.pivot = {0, 0};
  s->transform().set_local_scale({-1, 1, 1});
  make_sprite("Hidden", {0, 0})->visible = false;
  const DrawList list = build();
  ASSERT_EQ(list.commands.size(), 1u);
  const engine::DrawQuad& q = list.commands[0].quad;
  // A mirrored sprite keeps a positive width in its rectangle and reports the mirroring in the
  // flag, so a reader of the command must look at both.
  EXPECT_TRUE(q.flip_x);
  EXPECT_FALSE(q.flip_y);
  // Pivot at the bottom-left corner: mirrored, the picture extends to the left of the node.
  expect_rect(q.dst, {320 - 113.8f, 569 - 56.9f, 113.8f, 56.9f});
  EXPECT_EQ(engine::Rect(s->world_bounds()), (engine::Rect{-1, 0, 1, 0.5f}));
}

TEST_F(DrawListTest, CanvasDrawsOverTheWorldInHierarchyOrder) {
  engine::Node* canvas = make_canvas();
  engine::Node* panel = make_rect(canvas, "Panel", {320, 569}, {200, 100});
  panel->add_component<engine::Image>()->color = engine::Color{1, 0, 0, 1};
  engine::Node* label = make_rect(panel, "Label", {100, 50}, {200, 100});
  label->add_component<engine::Text>()->text = "Điểm cao: 1.234";
  make_sprite("World", {0, 0}, 1000);  // a high sorting order still draws under every canvas
  const DrawList list = build();
  ASSERT_GE(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[0].kind, DrawKind::QUAD);
  EXPECT_EQ(list.commands[0].quad.image.kind, engine::DrawImage::Kind::FILE);
  EXPECT_EQ(list.commands[1].kind, DrawKind::QUAD);
  EXPECT_EQ(list.commands[1].quad.image.kind, engine::DrawImage::Kind::NONE);
  // The panel's top edge is at 569 + 50 = 619 from the bottom, which becomes 1138 - 619 = 519 from
  // the top.
  expect_rect(list.commands[1].quad.dst, {220, 1138 - 619, 200, 100});
  EXPECT_EQ(list.commands[2].kind, DrawKind::TEXT);
  EXPECT_EQ(list.commands[2].text.utf8, "Điểm cao: 1.234");
  // The label sets no size of its own, so this pins the default.
  EXPECT_EQ(list.commands[2].text.pixel_size, 14);
}

TEST_F(DrawListTest, FillCropsSourceAndDestinationTogether) {
  engine::Node* canvas = make_canvas();
  auto* h = make_rect(canvas, "H", {100, 100}, {200, 40})->add_component<engine::Image>();
  h->sprite.path = "test/box.png";
  h->fill_method = engine::FillMethod::HORIZONTAL;
  h->fill_amount = 0.25f;
  auto* v = make_rect(canvas, "V", {400, 100}, {40, 200})->add_component<engine::Image>();
  v->sprite.path = "test/box.png";
  v->fill_method = engine::FillMethod::VERTICAL;
  v->fill_amount = 0.5f;  // from the bottom
  // Nothing is left to draw at a fill of zero, so this image must add no command; the count of two
  // below depends on it.
  auto* empty = make_rect(canvas, "E", {400, 400}, {40, 200})->add_component<engine::Image>();
  empty->fill_method = engine::FillMethod::VERTICAL;
  empty->fill_amount = 0;
  // Canvas content must still be drawn when no camera is active.
  camera_->node()->set_active(false);
  const DrawList list = build();
  ASSERT_EQ(list.commands.size(), 2u);
  // H spans x 0 to 200. A quarter of that is 50 screen pixels, taken from the first 25 of the
  // picture's 100 columns, so the picture is cropped and not squeezed.
  expect_rect(list.commands[0].quad.dst, {0, 1138 - 120, 50, 40});
  expect_rect(list.commands[0].quad.src, {0, 0, 25, 50});
  // V spans 0 to 200 from the bottom and keeps the lower 100. Source rows count from the top, so
  // the lower half of the picture starts at row 25.
  expect_rect(list.commands[1].quad.dst, {380, 1138 - 100, 40, 100});
  expect_rect(list.commands[1].quad.src, {0, 25, 100, 25});
}

TEST_F(DrawListTest, CanvasGroupAlphaMultipliesDownAndZeroSkips) {
  engine::Node* canvas = make_canvas();
  engine::Node* outer = make_rect(canvas, "Outer", {100, 100}, {50, 50});
  outer->add_component<engine::CanvasGroup>()->alpha = 0.5f;
  engine::Node* inner = make_rect(outer, "Inner", {25, 25}, {50, 50});
  inner->add_component<engine::CanvasGroup>()->alpha = 0.5f;
  inner->add_component<engine::Image>()->color = engine::Color{1, 1, 1, 0.8f};
  engine::Node* gone = make_rect(canvas, "Gone", {100, 100}, {50, 50});
  gone->add_component<engine::CanvasGroup>()->alpha = 0;
  gone->add_component<engine::Image>();
  camera_->node()->set_active(false);
  const DrawList list = build();
  ASSERT_EQ(list.commands.size(), 1u);
  // The image's own alpha is multiplied by both groups above it: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(list.commands[0].quad.color.a, 0.2f);
}

TEST_F(DrawListTest, RectMaskClipsDescendants) {
  engine::Node* canvas = make_canvas();
  engine::Node* port = make_rect(canvas, "Viewport", {100, 100}, {100, 100});
  port->add_component<engine::RectMask>();
  make_rect(port, "Row", {50, 50}, {300, 20})->add_component<engine::Image>();
  camera_->node()->set_active(false);
  const DrawList list = build();
  ASSERT_EQ(list.commands.size(), 1u);
  ASSERT_TRUE(list.commands[0].clip);
  // The viewport is centred at (100, 100), so it covers 50 to 150 on both axes and its top is at
  // 1138 - 150. The row is 300 wide and sticks out on both sides, which the clip has to cut off.
  expect_rect(*list.commands[0].clip, {50, 1138 - 150, 100, 100});
}

TEST_F(DrawListTest, RawImageShowsItsPixelsThroughTheUvRect) {
  engine::Node* canvas = make_canvas();
  auto* raw = make_rect(canvas, "Cover", {100, 100}, {80, 80})->add_component<engine::RawImage>();
  auto pixels = std::make_shared<engine::RgbaImage>();
  pixels->width = 64;
  pixels->height = 32;
  pixels->rgba.assign(64 * 32 * 4, 255);
  raw->texture.pixels = pixels;
  raw->uv_rect = {0.5f, 0, 0.5f, 1};
  camera_->node()->set_active(false);
  const DrawList list = build();
  ASSERT_EQ(list.commands.size(), 1u);
  const engine::DrawQuad& q = list.commands[0].quad;
  ASSERT_EQ(q.image.kind, engine::DrawImage::Kind::PIXELS);
  // The command refers to the same pixel object and holds no copy, so that object has to outlive
  // the list.
  EXPECT_EQ(q.image.pixels, pixels.get());
  // Half of the 64 columns, starting at 0.5 * 64 = 32, and all 32 rows.
  expect_rect(q.src, {32, 0, 32, 32});
}

TEST_F(DrawListTest, FocusedTextInputDrawsACaretAfterItsText) {
  engine::Node* canvas = make_canvas();
  engine::Node* field = make_rect(canvas, "Field", {320, 569}, {300, 50});
  auto* input = field->add_component<engine::TextInput>();
  engine::Node* label = field->create_child("Text");
  label->make_rect_transform().stretch();
  auto* text = label->add_component<engine::Text>();
  input->text_component = text;
  input->set_text("ab");
  camera_->node()->set_active(false);
  EXPECT_EQ(build().commands.size(), 1u);  // the text alone while unfocused
  input->focus();
  const DrawList list = build();
  ASSERT_EQ(list.commands.size(), 2u);
  ASSERT_EQ(list.commands[1].kind, DrawKind::QUAD);
  // The caret is expected where the measured text ends. The 14 must match the label's default
  // size, or the two widths drift apart.
  const float text_end = list.commands[0].text.position.x + engine::text_measurer().line_width("ab", 14, false);
  EXPECT_NEAR(list.commands[1].quad.dst.x, text_end, 1e-3f);
}

TEST_F(DrawListTest, BurstDrawsFadingParticlesUntilTheyDie) {
  auto* burst = engine::create_node("Burst")->add_component<engine::ParticleBurst>();
  burst->count = 8;
  burst->lifetime = 0.5f;
  burst->colour_a = engine::Color{1, 0, 0, 1};
  burst->colour_b = engine::Color{0, 0, 1, 1};
  EXPECT_FALSE(burst->is_playing());
  engine_.step_frames(1);  // bursts on its first update, with the fields set above
  EXPECT_EQ(burst->particles().size(), 8u);
  engine_.step_frames(15);  // a quarter second
  DrawList list = build();
  ASSERT_EQ(list.commands.size(), 8u);
  for (const auto& c : list.commands) {
    EXPECT_LT(c.quad.color.a, 1);
    EXPECT_GT(c.quad.color.a, 0);
    // Red goes from 1 to 0 while blue goes from 0 to 1, so any mix of the two colours adds up to
    // 1.
    EXPECT_NEAR(c.quad.color.r + c.quad.color.b, 1, 1e-4f);  // between the two colours
  }
  // That makes 36 frames in all, about 0.6 s at 60 frames a second and past the lifetime of 0.5 s.
  engine_.step_frames(20);
  EXPECT_FALSE(burst->is_playing());
  EXPECT_TRUE(build().commands.empty());
}

}  // namespace
