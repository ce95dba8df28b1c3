// The Demo scene: drawn headless into the software surface at several screen sizes and checked
// by a few pixels, and its button pressed by scripted touches with no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/demo_scene.h"
#include "core/CustomDebug.h"
#include "engine/core/engine.h"
#include "engine/input/input_script.h"
#include "engine/log/log.h"
#include "engine/platform/sdl/draw_test_support.h"
#include "engine/render/camera.h"
#include "engine/render/particle_burst.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "remote/ImagePackLoader.h"

using engine::InputScript;
using engine::TouchPhase;
using engine::Vec2;

using draw_test::looks_like;
using draw_test::pixel_at;
using draw_test::Rgb;
using draw_test::rgb_of;

namespace {

/* THE DEMO SCENE AT SEVERAL SCREEN SIZES */

struct ScreenCase {
  int width, height;
};

// Does the whole run in its constructor, once per test and screen size: load the scene, step it,
// draw one picture. The test bodies then only sample image_ and query the scene that is still
// loaded, so they must not expect a later step to change the picture.
class DemoDrawTest : public draw_test::HeadlessDrawTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  DemoDrawTest() : HeadlessDrawTest(GetParam().width, GetParam().height) {
    tapfall_app::register_demo_scene();
    EXPECT_TRUE(engine_.tree().load_scene_now(tapfall_app::DEMO_SCENE));
    // At 60 frames a second this is two seconds of scene time before the picture is taken.
    engine_.step_frames(120);
    image_ = draw();
  }

  // Uses EXPECT because ASSERT returns without a value and cannot be used in a function that
  // returns one. A missing node gives a default rectangle, and the callers stop on its width
  // before they sample any pixel.
  engine::ScreenRect rect_of(const char* path) {
    engine::Node* n = engine_.tree().find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? engine::screen_rect(n) : engine::ScreenRect{};
  }

  engine::RgbaImage image_;
};

TEST_P(DemoDrawTest, FrameHasTheScreenSizeAndTheBackground) {
  ASSERT_EQ(image_.width, GetParam().width);
  ASSERT_EQ(image_.height, GetParam().height);
  // Samples two pixels in from the top left corner and, below, two in from the bottom right: at
  // 405 wide the last column is 404 and the sample is at 402.
  EXPECT_TRUE(looks_like(pixel_at(image_, 2, 2), rgb_of(tapfall_app::DEMO_BACKGROUND), 2));
  EXPECT_TRUE(
      looks_like(pixel_at(image_, image_.width - 3, image_.height - 3), rgb_of(tapfall_app::DEMO_BACKGROUND), 2));
}

TEST_P(DemoDrawTest, SpriteIsDrawnWhereTheCameraPutsIt) {
  auto* sprite = engine_.tree().find_component<engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  const engine::Rect bounds = sprite->world_bounds();
  ASSERT_GT(bounds.w, 0);
  const engine::Camera* camera = engine::Camera::main();
  // The expected position is computed through the camera from the sprite's world bounds, not
  // written down in pixels, so the same checks hold at each screen size.
  const engine::Vec2 centre = camera->world_to_screen({bounds.x + bounds.w / 2, bounds.y + bounds.h / 2, 0});
  // Half the width in world units times the pixels per unit gives the radius in screen pixels.
  const float radius = bounds.w / 2 * camera->pixels_per_unit();
  // The disc's body below its centre (the highlight is up and to the left).
  EXPECT_TRUE(looks_like(pixel_at(image_, centre.x, centre.y + radius * 0.3f), {255, 140, 40}));
  // Just outside the disc's box: background.
  EXPECT_TRUE(
      looks_like(pixel_at(image_, centre.x + radius * 1.2f, centre.y), rgb_of(tapfall_app::DEMO_BACKGROUND), 2));
}

TEST_P(DemoDrawTest, FilledImageShowsItsFilledHalfOnly) {
  const engine::ScreenRect bar = rect_of("Canvas/Bar");
  ASSERT_GT(bar.w, 0);
  // All four samples lie on the bar's middle line. Those at 45% and 55% bracket the edge of the
  // fill, so it may be off by less than 5% of the width before a check fails.
  const float y = bar.y + bar.h / 2;
  EXPECT_TRUE(looks_like(pixel_at(image_, bar.x + bar.w * 0.05f, y), rgb_of(tapfall_app::DEMO_FILL)));
  EXPECT_TRUE(looks_like(pixel_at(image_, bar.x + bar.w * 0.45f, y), rgb_of(tapfall_app::DEMO_FILL)));
  EXPECT_TRUE(looks_like(pixel_at(image_, bar.x + bar.w * 0.55f, y), rgb_of(tapfall_app::DEMO_TRACK)));
  EXPECT_TRUE(looks_like(pixel_at(image_, bar.x + bar.w * 0.95f, y), rgb_of(tapfall_app::DEMO_TRACK)));
}

TEST_P(DemoDrawTest, TextPixelsAreInTheTextsRectangle) {
  const engine::ScreenRect text = rect_of("Canvas/Score");
  ASSERT_GT(text.w, 0);
  const Rgb background = rgb_of(tapfall_app::DEMO_BACKGROUND);
  // A colour distance above 100 counts as text, which leaves out faint edge pixels that are close
  // to the background.
  int bright = 0;
  for (int y = static_cast<int>(text.y); y < static_cast<int>(text.y + text.h); ++y)
    for (int x = static_cast<int>(text.x); x < static_cast<int>(text.x + text.w); ++x)
      if (draw_test::distance(pixel_at(image_, x, y), background) > 100) ++bright;
  // A 15-letter line at this size covers thousands of pixels; glyph-free text would cover none.
  const float scale = static_cast<float>(GetParam().width) / 640;
  // Text area grows with the square of the scale. At 640 wide the bound is 1500 pixels; at 405 the
  // scale is about 0.633, its square about 0.4, and the bound falls to 600.
  EXPECT_GT(bright, static_cast<int>(1500 * scale * scale)) << "white pixels in the text's rectangle";
  // The same band just above the text is empty: the text stays in its rectangle.
  int above = 0;
  for (int x = static_cast<int>(text.x); x < static_cast<int>(text.x + text.w); ++x)
    if (draw_test::distance(pixel_at(image_, x, text.y - 3), background) > 100) ++above;
  EXPECT_EQ(above, 0);
}

TEST_P(DemoDrawTest, ButtonIsDrawnInItsColourWithItsLabel) {
  const engine::ScreenRect button = rect_of("Canvas/Button");
  ASSERT_GT(button.w, 0);
  // This sample is near the left edge at half height, the next one near the top at half width.
  // Both keep away from the middle, where the label is drawn.
  EXPECT_TRUE(looks_like(pixel_at(image_, button.x + button.w * 0.08f, button.y + button.h * 0.5f),
                         rgb_of(tapfall_app::DEMO_BUTTON)));
  EXPECT_TRUE(looks_like(pixel_at(image_, button.x + button.w * 0.5f, button.y + button.h * 0.1f),
                         rgb_of(tapfall_app::DEMO_BUTTON)));
  int label = 0;
  // Walks one row of pixels through the button's middle and counts those with a green value above
  // 220, as white has. Asking for more than 5 keeps a few stray pixels from passing as a label.
  for (float x = button.x; x < button.x + button.w; x += 1)
    if (pixel_at(image_, x, button.y + button.h * 0.5f).g > 220) ++label;
  EXPECT_GT(label, 5) << "white label pixels across the button's middle";
}

// The lambda turns each size into a test name suffix such as 405x720. Test names must be unique
// and may hold only letters, digits and underscores, hence the plain x between the numbers.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, DemoDrawTest,
                         ::testing::Values(ScreenCase{405, 720}, ScreenCase{640, 1138}, ScreenCase{600, 800}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Plays touches against the scene without drawing it. The screen size is set before the scene
// loads, and the touch points are measured from the button's rectangle after one frame, so they
// follow the layout if the button moves.
class DemoSceneTest : public ::testing::Test {
 protected:
  DemoSceneTest() {
    engine::install_ui(engine_);
    engine::Screen::set_size(405, 720);
    tapfall_app::register_demo_scene();
    EXPECT_TRUE(engine_.tree().load_scene_now(tapfall_app::DEMO_SCENE));
    engine_.step_frames(1);
    const engine::ScreenRect r = engine::screen_rect(engine_.tree().find("Canvas/Button"));
    inside_ = {r.x + r.w / 2, r.y + r.h / 2};
    // One full button height above the top edge: for a button at y 400 and 60 high, the inside
    // point is at 430 and this one at 340.
    outside_ = {r.x + r.w / 2, r.y - r.h};  // above the button, on the bar's side
  }
  // Looks the controller up at each call and dereferences it unchecked, so the scene must have
  // loaded.
  tapfall_app::DemoController& demo() { return *engine_.tree().find_component<tapfall_app::DemoController>(); }

  engine::Engine engine_;
  Vec2 inside_, outside_;
};

TEST_F(DemoSceneTest, TapOnTheButtonRunsItsHandlerOnce) {
  InputScript s;
  // The extra frames after the tap give the release time to reach the handler, and would also show
  // a second click if one came.
  s.tap(inside_).next_frame(3);
  s.play(engine_);
  EXPECT_EQ(demo().clicks(), 1);
  auto* sparks = engine_.tree().find("Canvas/Button/Sparks")->get_component<engine::ParticleBurst>();
  EXPECT_TRUE(sparks->is_playing()) << "a click bursts particles";
}

// The same finger, number 0, goes down above the button, slides onto it and lifts there. A click
// needs the press to begin on the button, so ending inside is not enough.
TEST_F(DemoSceneTest, TouchThatStartsOutsideAndEndsInsideDoesNotClick) {
  InputScript s;
  s.touch(0, TouchPhase::BEGAN, outside_).next_frame();
  s.touch(0, TouchPhase::MOVED, inside_).next_frame();
  s.touch(0, TouchPhase::ENDED, inside_).next_frame(2);
  s.play(engine_);
  EXPECT_EQ(demo().clicks(), 0);
}

TEST(ImagePackScene, ItsLoaderChecksTheDataFoldersTestPicture) {
  engine::Engine engine;
  // The recent lines are reached through static calls and not through this engine, so lines left
  // by an earlier test could upset the count of exactly one below.
  CustomDebug::ResetForTests();
  tapfall_app::register_demo_scene();
  ASSERT_TRUE(engine.tree().load_scene_now(tapfall_app::IMAGE_PACK_SCENE));
  engine::LogCapture quiet;  // a data folder without test.png says so
  engine.step_frames(1);
  ASSERT_NE(engine.tree().find_component<ImagePackLoader>(), nullptr);
  const auto& lines = CustomDebug::recentLines();
  // Only the start of the line is compared, so the count does not depend on what the rest of the
  // line reports about the picture.
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Load image:"); }), 1);
}

}  // namespace
