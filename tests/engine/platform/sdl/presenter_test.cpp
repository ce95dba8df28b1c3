// The drawing path: scenes drawn headless into the software surface, checked by a few pixels.
#include "engine/platform/sdl/presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "draw_test_support.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text_layout.h"
#include "support/temp_data_folder.h"

using draw_test::looks_like;
using draw_test::pixel_at;
using draw_test::Rgb;
using draw_test::rgb_of;

namespace {

// A picture shipped with the assets: a 64 px disc.
constexpr const char* NOTE_PICTURE = "Pictures/demo/note.png";

/* DRAWING DETAILS */

class PresenterTest : public draw_test::HeadlessDrawTest {
 protected:
  // Tests pick the background so that an undrawn pixel has a known colour; black is the default.
  engine::Node* make_camera(engine::Color background = engine::Color::black()) {
    engine::Node* n = engine::create_node("Camera");
    n->add_component<engine::Camera>()->background = background;
    return n;
  }
  engine::Node* make_canvas() {
    engine::Node* n = engine::create_node("Canvas");
    n->make_rect_transform();
    n->add_component<engine::Canvas>();
    return n;
  }
  // A plain-colour image centred at `centre` (screen pixels, y down) on a canvas without a scaler.
  engine::Node* make_box(engine::Node* parent, const char* name, engine::Vec2 centre, engine::Vec2 size,
                         engine::Color color) {
    // Turns a centre in screen pixels, with y down, into an anchored position in the parent, with
    // y up. This way tests can place a box and sample pixels in the same coordinates.
    engine::Node* n = parent->create_child(name);
    engine::RectTransform& rt = n->make_rect_transform();
    engine::Rect parent_rect{0, 0, static_cast<float>(engine::Screen::width()),
                             static_cast<float>(engine::Screen::height())};
    // A canvas fills the whole screen, so its rectangle is known. Any other parent is asked for
    // its place on the screen, which is then flipped to y up, so parents have to be placed before
    // their children.
    if (parent->get_component<engine::Canvas>() == nullptr) {
      const engine::ScreenRect r = engine::screen_rect(parent);
      parent_rect = engine::to_up_rect(r, static_cast<float>(engine::Screen::height()));
    }
    // Both anchors sit on the parent's lower left corner, so the position below is a plain offset
    // from there.
    rt.anchor_min = rt.anchor_max = {0, 0};
    // On the 720 pixel high screen a box at (200, 300) on the canvas gets (200, 420). In a 100 x
    // 100 parent centred at the same point, whose lower left corner is (150, 370), it gets (50,
    // 50).
    rt.anchored_position = {centre.x - parent_rect.x,
                            static_cast<float>(engine::Screen::height()) - centre.y - parent_rect.y};
    rt.size_delta = size;
    n->add_component<engine::Image>()->color = color;
    return n;
  }
};

TEST_F(PresenterTest, NegativeScaleMirrorsTheSprite) {
  make_camera();
  auto make_note = [](const char* name, float x, float scale_x) {
    engine::Node* n = engine::create_node(name);
    n->transform().set_local_position({x, 0, 0});
    n->transform().set_local_scale({scale_x, 2.5f, 1});
    n->add_component<engine::SpriteRenderer>()->sprite.path = NOTE_PICTURE;
    return n;
  };
  make_note("Plain", -1.2f, 2.5f);
  make_note("Mirrored", 1.2f, -2.5f);
  engine_.step_frames(1);
  const engine::RgbaImage image = draw();
  const engine::Camera* cam = engine::Camera::main();
  // The highlight sits 18% of the picture up and left of its centre; mirrored, up and right.
  const float offset = 0.18f * 64 / 100 * 2.5f;
  // Takes world coordinates and reads the pixel that the camera puts there.
  auto at = [&](float wx, float wy) {
    const engine::Vec2 p = cam->world_to_screen({wx, wy, 0});
    return pixel_at(image, p.x, p.y);
  };
  const Rgb highlight{255, 235, 200}, body{255, 140, 40};
  // Each sprite is sampled on both sides of its centre: the highlight has to be on the one side
  // and plain body colour on the other, so a sprite left unmirrored fails both of its checks.
  EXPECT_TRUE(looks_like(at(-1.2f - offset, offset), highlight, 20));
  EXPECT_TRUE(looks_like(at(-1.2f + offset, offset), body, 20));
  EXPECT_TRUE(looks_like(at(1.2f + offset, offset), highlight, 20));
  EXPECT_TRUE(looks_like(at(1.2f - offset, offset), body, 20));
}

TEST_F(PresenterTest, MaskClipsItsChildren) {
  make_camera();
  engine::Node* canvas = make_canvas();
  // The mask covers x from 150 to 250 and its child from 50 to 350. So 240 is inside both, while
  // 270 and 110 lie on the child but outside the mask. The mask is clear, so that it adds no
  // colour of its own.
  engine::Node* mask = make_box(canvas, "Mask", {200, 300}, {100, 100}, engine::Color::clear());
  mask->add_component<engine::RectMask>();
  make_box(mask, "Wide", {200, 300}, {300, 40}, engine::Color(1, 0, 0));
  engine_.step_frames(1);
  const engine::RgbaImage image = draw();
  EXPECT_TRUE(looks_like(pixel_at(image, 200, 300), {255, 0, 0}));
  EXPECT_TRUE(looks_like(pixel_at(image, 240, 300), {255, 0, 0}));
  EXPECT_TRUE(looks_like(pixel_at(image, 270, 300), {0, 0, 0}, 2)) << "outside the mask";
  EXPECT_TRUE(looks_like(pixel_at(image, 110, 300), {0, 0, 0}, 2)) << "outside the mask";
}

TEST_F(PresenterTest, EmptyMaskHidesEvenRotatedChildren) {
  make_camera();
  engine::Node* canvas = make_canvas();
  // A mask without area must hide everything below it and must not be taken for no mask at all.
  engine::Node* mask = make_box(canvas, "Mask", {200, 300}, {0, 0}, engine::Color::clear());
  mask->add_component<engine::RectMask>();
  engine::Node* tilted = make_box(mask, "Tilted", {200, 300}, {120, 120}, engine::Color(1, 0, 0));
  // Turned, the box is no longer an upright rectangle, so cutting its edges to the mask's is not
  // enough. The pixel sampled below is at its centre, which it would cover at any angle.
  tilted->transform().set_local_rotation(30);
  engine_.step_frames(1);
  const engine::RgbaImage image = draw();
  EXPECT_TRUE(looks_like(pixel_at(image, 200, 300), {0, 0, 0}, 2));
}

TEST_F(PresenterTest, CanvasGroupAlphaBlendsOverTheBackground) {
  make_camera(engine::Color::black());
  engine::Node* canvas = make_canvas();
  engine::Node* group = canvas->create_child("Group");
  group->make_rect_transform().stretch();
  // The alpha is set on the group and not on the box: white at half strength over black is 127.5,
  // so about 128 in each channel.
  group->add_component<engine::CanvasGroup>()->alpha = 0.5f;
  make_box(group, "Box", {100, 100}, {50, 50}, engine::Color(1, 1, 1));
  engine_.step_frames(1);
  const engine::RgbaImage image = draw();
  EXPECT_TRUE(looks_like(pixel_at(image, 100, 100), {128, 128, 128}, 4));
}

TEST_F(PresenterTest, MissingPictureIsLoggedOnceAndDrawsNothing) {
  make_camera();
  engine::Node* n = engine::create_node("Ghost");
  n->add_component<engine::SpriteRenderer>()->sprite.path = "Pictures/demo/no_such_picture.png";
  engine::Node* escape = engine::create_node("Escape");
  // This path climbs out of the assets folder, so it must end in an error and not in a file being
  // read.
  escape->add_component<engine::SpriteRenderer>()->sprite.path = "../../../etc/passwd";
  engine::LogCapture log;
  engine_.step_frames(1);
  // Drawn three times: the missing picture is asked for in every frame, yet its error may appear
  // once only.
  draw();
  draw();
  const engine::RgbaImage image = draw();
  EXPECT_EQ(log.count(engine::LogLevel::ERROR, "no_such_picture.png"), 1);
  EXPECT_GE(log.count(engine::LogLevel::ERROR, "etc/passwd"), 1);
  // The middle of the 405 x 720 screen, where both sprites would show up if anything were drawn
  // for them.
  EXPECT_TRUE(looks_like(pixel_at(image, 202, 360), {0, 0, 0}, 2));
}

TEST_F(PresenterTest, HeadlessScreenshotIsAPngOfTheFrame) {
  make_camera(engine::Color::rgba8(24, 28, 48));
  make_box(make_canvas(), "Box", {200, 300}, {120, 80}, engine::Color::rgba8(60, 200, 90));
  engine_.step_frames(3);
  const testsupport::TempFolder folder("shot");
  const std::filesystem::path path = folder / "shot.png";
  // There is no draw() before this, so save_screenshot has to produce the frame itself.
  ASSERT_TRUE(presenter_.save_screenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being read as the declaration of a function.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto decoded = engine::decode_rgba_image(bytes, &error);
  ASSERT_TRUE(decoded) << error;
  const engine::RgbaImage drawn = presenter_.offscreen_image();
  ASSERT_EQ(decoded->width, 405);
  ASSERT_EQ(decoded->height, 720);
  // PNG loses nothing, so the decoded file must match the drawn surface byte for byte, without a
  // tolerance.
  EXPECT_EQ(decoded->rgba, drawn.rgba);
}

TEST_F(PresenterTest, ScreenshotToAnUnwritablePlaceFailsWithALoggedError) {
  make_camera();
  engine::LogCapture log;
  // The folder does not exist, so the file cannot be created. The caller gets false, and the log
  // names the file.
  EXPECT_FALSE(presenter_.save_screenshot("/nonexistent-folder/shot.png"));
  EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "shot.png"));
}

TEST(PresenterLifetime, RegistersSizesAndMeasuresOnlyWhileAlive) {
  {
    engine::PresenterOptions o;
    o.headless = true;
    o.assets_dir = TAPFALL_ASSETS_DIR;
    // Building the presenter is enough to register its image sizes and text measuring; it is
    // neither opened nor attached to an engine here.
    engine::Presenter presenter(o);
    auto size = engine::image_size_provider().image_size(NOTE_PICTURE);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 64);
    EXPECT_EQ(size->height, 64);
    // DejaVu Sans measures "iiii" far narrower than "WWWW"; the estimate would give them one width.
    EXPECT_LT(engine::text_measurer().line_width("iiii", 20, false) * 2,
              engine::text_measurer().line_width("WWWW", 20, false));
  }
  // The addresses are compared: once the presenter is gone, the global provider must be the manual
  // one again and not a reference to a destroyed object.
  EXPECT_EQ(&engine::image_size_provider(), &engine::manual_image_sizes());
  EXPECT_EQ(engine::text_measurer().line_width("iiii", 20, false),
            engine::text_measurer().line_width("WWWW", 20, false));
}

}  // namespace
