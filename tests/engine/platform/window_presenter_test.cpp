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
#include "engine/demo/demo_scene.h"
#include "engine/log/log.h"
#include "engine/platform/presenter.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/layout.h"

namespace {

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
    engine::register_demo_scene();
    engine_.tree().load_scene_now(engine::DEMO_SCENE);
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
};

TEST_F(WindowPresenterTest, OpensWithoutADisplayAndDrawsEveryFrame) {
  ASSERT_TRUE(opened_);
  EXPECT_FALSE(presenter_.headless());
  EXPECT_EQ(presenter_.screen_size(), engine::Vec2(405, 720));
  engine_.step_frames(5);  // polls, draws and presents through the window's renderer

  const auto path = std::filesystem::temp_directory_path() / ("tapfall_window_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(presenter_.save_screenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  auto shot = engine::decode_rgba_image(bytes);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 405);
  ASSERT_EQ(shot->height, 720);
  // The window's frame shows what the software surface shows.
  const engine::ScreenRect bar = engine::screen_rect(engine_.tree().find("Canvas/Bar"));
  EXPECT_TRUE(draw_test::looks_like(draw_test::pixel_at(*shot, bar.x + bar.w * 0.25f, bar.y + bar.h / 2),
                                    draw_test::rgb_of(engine::DEMO_FILL)));
  EXPECT_TRUE(draw_test::looks_like(draw_test::pixel_at(*shot, 2, 2), draw_test::rgb_of(engine::DEMO_BACKGROUND), 2));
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
  EXPECT_EQ(engine_.tree().find_component<engine::DemoController>()->clicks(), 1);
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
