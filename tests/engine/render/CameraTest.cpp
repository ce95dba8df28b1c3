/*
 * Checks an orthographic camera against hand-computed numbers, and the rule that picks the main
 * camera. A table of cases feeds one test body, which sets the screen size, builds a camera and
 * converts a point in both directions. The screen size is static state that the camera reads, so
 * it is set before any conversion, and the tests that change it also reset it.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"

using engine::Vec2;
using engine::Vec3;

namespace {

struct CameraCase {
  const char* name;
  int width, height;
  float size;
  Vec3 camera_at;
  Vec3 world;
  Vec2 screen;
};

class CameraConversionTest : public ::testing::TestWithParam<CameraCase> {
 protected:
  // Runs after a failed expectation too, so one case's screen size can't leak into the next. The
  // body finishes before engine_ is destroyed.
  ~CameraConversionTest() override { engine::Screen::reset(); }
  engine::Engine engine_;
};

TEST_P(CameraConversionTest, WorldToScreenAndBack) {
  const CameraCase& c = GetParam();
  engine::Screen::set_size(c.width, c.height);
  engine::Node* n = engine::create_node("Camera");
  n->transform().set_position(c.camera_at);
  auto* cam = n->add_component<engine::Camera>();
  cam->orthographic_size = c.size;
  const Vec2 s = cam->world_to_screen(c.world);
  EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
  EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
  // The way back starts from the expected pixel, not from s, so matching errors in the two
  // directions can't cancel out.
  const Vec3 back = cam->screen_to_world(c.screen);
  EXPECT_NEAR(back.x, c.world.x, 1e-4f);
  EXPECT_NEAR(back.y, c.world.y, 1e-4f);
}

// 640 x 1138 with size 5: 113.8 pixels per unit, the centre at (320, 569).
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversionTest,
    ::testing::Values(CameraCase{"centre", 640, 1138, 5, {0, 0, -10}, {0, 0}, {320, 569}},
                      CameraCase{"top_edge", 640, 1138, 5, {0, 0, -10}, {0, 5}, {320, 0}},
                      CameraCase{"bottom_left", 640, 1138, 5, {0, 0, -10}, {-320 / 113.8f, -5}, {0, 1138}},
                      CameraCase{"right_up", 640, 1138, 5, {0, 0, -10}, {1, 2}, {433.8f, 341.4f}},
                      CameraCase{"moved_camera", 640, 1138, 5, {2, -1, -10}, {2, -1}, {320, 569}},
                      CameraCase{"landscape_size_2", 1000, 500, 2, {0, 0, -10}, {1, 1}, {625, 125}},
                      CameraCase{"small_size_zooms_in", 640, 1138, 1, {0, 0, -10}, {0.5f, 0}, {604.5f, 569}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, AspectAndViewFollowTheScreen) {
  engine::Engine e;
  engine::Screen::set_size(1000, 500);
  auto* cam = engine::create_node("Camera")->add_component<engine::Camera>();
  cam->orthographic_size = 2;
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  // The height is twice the size, 2 * 2 = 4, and the aspect of 2 makes the width 8. Centred on a
  // camera at the origin, the rectangle starts at (-4, -2).
  EXPECT_EQ(cam->view_size(), (Vec2{8, 4}));
  EXPECT_EQ(cam->world_view(), (engine::Rect{-4, -2, 8, 4}));
  engine::Screen::reset();
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveNode) {
  engine::Engine e;
  EXPECT_EQ(engine::Camera::main(), nullptr);
  auto* off = engine::create_node("Off")->add_component<engine::Camera>();
  off->set_enabled(false);
  engine::Node* hidden = engine::create_node("Hidden");
  hidden->add_component<engine::Camera>();
  hidden->set_active(false);
  auto* live = engine::create_node("Live")->add_component<engine::Camera>();
  // This camera is eligible as well, so creation order has to decide between it and the live one.
  engine::create_node("Later")->add_component<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), live);
}

}  // namespace
