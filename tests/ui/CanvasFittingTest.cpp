/*
 * Checks how canvases follow the screen: whether they scale by width or height, how the safe area
 * is refitted after a resize, and how an element is moved below a phone's notch. Tests set a
 * pretend screen size and then step the engine, since the change is picked up during a frame.
 * CanvasHelper keeps static state, its list of instances and its resize event, so the fixture
 * resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "ui/CanvasHelper.h"
#include "ui/CanvasScaleMatchModifier.h"
#include "ui/IphoneXTop.h"
#include "ui/UiBuild.h"

namespace {

// The turning point is a height of 1920/1080 = 1.778 times the width. At or above it the match is
// 0 (2340/1080 = 2.167), below it 1 (2048/1536 = 1.333). One pixel is enough: 1080 x 1919 gives
// 1.777 and already switches.
TEST(CanvasScaleMatch, SwitchesToHeightOnScreensLessTallThanTheReference) {
  struct Case {
    float w, h, match;
  };
  for (Case c : {Case{1080, 1920, 0}, Case{640, 1137.7778f, 0}, Case{1536, 2048, 1}, Case{1080, 2340, 0},
                 Case{1080, 1919, 1}, Case{800, 600, 1}})
    EXPECT_EQ(CanvasScaleMatchModifier::MatchFor({c.w, c.h}), c.match) << c.w << " x " << c.h;
}

class CanvasFitTest : public ::testing::Test {
 protected:
  CanvasFitTest() {
    CanvasHelper::ResetForTests();
    engine::install_ui(engine_);
    engine::Screen::set_size(1080, 1920);
  }
  // This body runs before the member engine_ is destroyed, so the reset happens while the engine
  // still exists.
  ~CanvasFitTest() override { CanvasHelper::ResetForTests(); }
  void step(int n = 1) { engine_.step_frames(n, 1.0f / 60); }
  engine::Engine engine_;
};

TEST_F(CanvasFitTest, TheMatchFollowsEveryResizeAndAMinimisedWindowKeepsIt) {
  engine::Node* canvas = ui_build::Canvas("Canvas");
  auto* scaler = canvas->get_component<engine::CanvasScaler>();
  EXPECT_EQ(scaler->match, 0);
  // The width stays at 1080, so a check that watched only the width would miss this resize. The
  // ratio falls to 1.333 and the match becomes 1.
  engine::Screen::set_size(1080, 1440);  // the height alone changes
  step();
  EXPECT_EQ(scaler->match, 1);
  // A screen of 0 x 0 has no ratio. The last match must stay, and the scale factor must not turn
  // into infinity or NaN through a division by zero.
  engine::Screen::set_size(0, 0);  // minimised
  step();
  EXPECT_EQ(scaler->match, 1);
  EXPECT_TRUE(std::isfinite(canvas->get_component<engine::Canvas>()->scale_factor()));
  engine::Screen::set_size(1080, 2340);
  step();
  EXPECT_EQ(scaler->match, 0);
}

TEST_F(CanvasFitTest, AResizeRaisesTheEventOnceAndRefitsTheSafeAreaOfEveryCanvas) {
  engine::Screen::set_size(800, 600);
  std::vector<CanvasHelper*> helpers;
  for (const char* name : {"First", "Second"}) {
    engine::Node* canvas = ui_build::ScreenCanvas(name);
    ASSERT_NE(ui_build::SafeArea(canvas), canvas);
    helpers.push_back(canvas->get_component<CanvasHelper>());
  }
  int raised = 0;
  CanvasHelper::onResolutionChange.add([&raised] { ++raised; });
  // The size was set before the canvases were made, so a step without a new resize must not raise
  // the event.
  step();
  EXPECT_EQ(raised, 0);
  engine::Screen::set_size(600, 800);
  // Size and safe area change before the same step. Two canvases and two frames still have to give
  // a single event.
  engine::Screen::set_safe_area({0, 50, 600, 700});
  step(2);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(CanvasHelper::isLandscape());
  for (CanvasHelper* h : helpers) {
    // The anchors are fractions of the screen height: the area starts at 50/800 = 0.0625 and ends
    // at (50 + 700)/800 = 0.9375.
    EXPECT_NEAR(h->SafeAreaRect()->anchor_min.y, 50.0f / 800, 1e-5);
    EXPECT_NEAR(h->SafeAreaRect()->anchor_max.y, 750.0f / 800, 1e-5);
  }
  engine::Screen::set_size(700, 700);
  step();
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(CanvasHelper::isLandscape()) << "a square screen is not landscape";
  engine::Screen::set_size(0, 0);
  step();
  EXPECT_EQ(raised, 2) << "a minimised window keeps the last fit";

  // The first canvas goes: the second watches from then on.
  engine::destroy(helpers[0]->node());
  // helpers[0] must not be used from here on, as its node has been destroyed.
  step();
  ASSERT_EQ(CanvasHelper::Instances().size(), 1u);
  engine::Screen::set_size(900, 600);
  step();
  // Still one event for one resize, now raised with only the second canvas alive.
  EXPECT_EQ(raised, 3);
  EXPECT_TRUE(CanvasHelper::isLandscape());
}

TEST_F(CanvasFitTest, TheNotchMarginAndItsAbsenceHere) {
  // The notch takes 90 of 2436 pixels, a share of 0.0369458; of a canvas 1137.7778 units high that
  // is 42.036 units.
  EXPECT_NEAR(IphoneXTop::MarginFor(2436, 1137.7778f), 42.04f, 0.01f);
  engine::Node* canvas = ui_build::Canvas("Canvas");
  engine::Node* bar = ui_build::Child(canvas, "Bar", {0.5f, 1}, {0, -40}, {640, 80});
  auto* top = bar->add_component<IphoneXTop>();
  top->canvas = canvas;
  bar->add_component<IphoneXBottom>();
  step(2);
  EXPECT_FLOAT_EQ(bar->rect_transform()->anchored_position.y, -40) << "no notch on this device: untouched";
  EXPECT_EQ(canvas->child_count(), 1u) << "and no header";
}

TEST_F(CanvasFitTest, OnTheNotchedPhoneTheElementMovesDownTheHeaderHangsAndTheLineSaysWhy) {
  engine::Node* canvas = ui_build::Canvas("Canvas");
  // The margin scales with the canvas height, so the size is set by hand to get the 42.0361 that
  // the log line below spells out.
  canvas->rect_transform()->size_delta = {640, 1137.7778f};
  engine::Node* bar = ui_build::Child(canvas, "Bar", {0.5f, 1}, {0, -40}, {640, 80});
  auto* top = bar->add_component<IphoneXTop>();
  top->canvas = canvas;
  engine::LogCapture log;
  // Called directly with the phone's size, because the device running the test has no notch and
  // the component would leave the bar alone.
  top->Apply({1125, 2436});
  const float margin = IphoneXTop::MarginFor(2436, 1137.7778f);
  EXPECT_NEAR(bar->rect_transform()->anchored_position.y, -40 - margin, 1e-3);
  // The safe area ends at 102 + 2244 = 2346, which leaves the 90 pixels on top that the percent
  // and the margin come from.
  EXPECT_TRUE(log.has(engine::LogLevel::INFO,
                      "Iphone X detect : margin top 42.0361 safe area (x 0, y 102, width 1125, height 2244) screen "
                      "(1125, 2436) percent 0.0369458"));
  engine::Node* header = canvas->find(IPHONE_X_HEADER_TEMPLATE);
  ASSERT_NE(header, nullptr);
  EXPECT_NEAR(header->rect_transform()->size_delta.y, margin, 1e-4);
  // Both anchors at 1 tie the header to the top edge and let it reach the right edge; its height
  // equals the margin, so it fills just the strip that the bar gave up.
  EXPECT_EQ(header->rect_transform()->anchor_min.y, 1);
  EXPECT_EQ(header->rect_transform()->anchor_max.x, 1);
}

}  // namespace
