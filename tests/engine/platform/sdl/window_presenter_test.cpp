// The windowed path on SDL's dummy video driver: a window that needs no display, with SDL's own
// software renderer behind it. Events are pushed into SDL's queue as a window system would.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "draw_test_support.h"
#include "engine/log/log.h"
#include "engine/platform/sdl/presenter.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "support/temp_data_folder.h"

namespace {

constexpr engine::Color BACKGROUND = engine::Color::rgba8(24, 28, 48);
constexpr engine::Color FILL = engine::Color::rgba8(60, 200, 90);
constexpr engine::Color BUTTON = engine::Color::rgba8(50, 120, 230);

class WindowPresenterTest : public ::testing::Test {
 protected:
  static engine::PresenterOptions options() {
    // Set before the window opens SDL's video; "dummy" needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::PresenterOptions o;
    o.width = 405;
    o.height = 720;
    o.assets_dir = TAPFALL_ASSETS_DIR;
    return o;
  }
  WindowPresenterTest() : presenter_(options()) {
    engine::install_ui(engine_);
    {
      // The dummy driver has no accelerated renderer: the expected warning stays quiet.
      engine::LogCapture quiet;
      opened_ = presenter_.open();
    }
    presenter_.attach(engine_);
    build_scene();
  }

  // A camera over the background colour, a green bar and a button that counts its clicks.
  void build_scene() {
    engine::create_node("Main Camera")->add_component<engine::Camera>()->background = BACKGROUND;
    engine::Node* canvas = engine::create_node("Canvas");
    canvas->make_rect_transform();
    canvas->add_component<engine::Canvas>();
    auto box = [canvas](const char* name, engine::Vec2 at, engine::Vec2 size, engine::Color color) {
      engine::Node* n = canvas->create_child(name);
      n->make_rect_transform().place({0.5f, 0.5f}, at, size);
      n->add_component<engine::Image>()->color = color;
      return n;
    };
    box("Bar", {0, -120}, {280, 40}, FILL)->get_component<engine::Image>()->raycast_target = false;
    box("Button", {0, -220}, {200, 70}, BUTTON)->add_component<engine::Button>()->on_click.add([this] { ++clicks_; });
  }

  static void push_mouse(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&e);
  }

  engine::Engine engine_;
  engine::Presenter presenter_;
  bool opened_ = false;
  int clicks_ = 0;
};

TEST_F(WindowPresenterTest, OpensWithoutADisplayAndDrawsEveryFrame) {
  ASSERT_TRUE(opened_);
  EXPECT_FALSE(presenter_.headless());
  EXPECT_EQ(presenter_.screen_size(), engine::Vec2(405, 720));
  engine_.step_frames(5);  // polls, draws and presents through the window's renderer

  const testsupport::TempFolder folder("window");
  const std::filesystem::path path = folder / "shot.png";
  ASSERT_TRUE(presenter_.save_screenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto shot = engine::decode_rgba_image(bytes);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 405);
  ASSERT_EQ(shot->height, 720);
  // The window's frame shows what the software surface shows.
  const engine::ScreenRect bar = engine::screen_rect(engine_.tree().find("Canvas/Bar"));
  EXPECT_TRUE(draw_test::looks_like(draw_test::pixel_at(*shot, bar.x + bar.w * 0.25f, bar.y + bar.h / 2),
                                    draw_test::rgb_of(FILL)));
  EXPECT_TRUE(draw_test::looks_like(draw_test::pixel_at(*shot, 2, 2), draw_test::rgb_of(BACKGROUND), 2));
}

TEST_F(WindowPresenterTest, MouseClickFromTheWindowPressesTheButton) {
  ASSERT_TRUE(opened_);
  engine_.step_frames(1);
  const engine::ScreenRect r = engine::screen_rect(engine_.tree().find("Canvas/Button"));
  const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  push_mouse(SDL_MOUSEBUTTONDOWN, centre);
  engine_.step_frames(1);
  push_mouse(SDL_MOUSEBUTTONUP, centre);
  engine_.step_frames(2);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(WindowPresenterTest, QuitEventStopsTheEngine) {
  ASSERT_TRUE(opened_);
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  engine_.step_frames(1);
  EXPECT_TRUE(engine_.quit_requested());
}

}  // namespace
