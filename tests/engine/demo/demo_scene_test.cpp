// The Demo scene's button, pressed by scripted touches with no window.
#include "engine/demo/demo_scene.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input_script.h"
#include "engine/render/particle_burst.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

using engine::InputScript;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Runs the demo scene without a window. Both touch points come from the button's laid-out
// rectangle, so the tests don't depend on fixed pixel positions.
class DemoSceneTest : public ::testing::Test {
 protected:
  DemoSceneTest() {
    engine::install_ui(engine_);
    engine::Screen::set_size(405, 720);
    engine::register_demo_scene();
    EXPECT_TRUE(engine_.tree().load_scene_now(engine::DEMO_SCENE));
    // A frame runs before the button's rectangle is read below.
    engine_.step_frames(1);
    const engine::ScreenRect r = engine::screen_rect(engine_.tree().find("Canvas/Button"));
    inside_ = {r.x + r.w / 2, r.y + r.h / 2};
    // One full button height above its top edge: with y 300 and h 50, the touch lands at y 250.
    outside_ = {r.x + r.w / 2, r.y - r.h};  // above the button, on the bar's side
  }
  engine::DemoController& demo() { return *engine_.tree().find_component<engine::DemoController>(); }

  engine::Engine engine_;
  Vec2 inside_, outside_;
};

TEST_F(DemoSceneTest, TapOnTheButtonRunsItsHandlerOnce) {
  InputScript s;
  // The extra frames give a second, unwanted click time to show up in the count.
  s.tap(inside_).next_frame(3);
  s.play(engine_);
  EXPECT_EQ(demo().clicks(), 1);
  auto* sparks = engine_.tree().find("Canvas/Button/Sparks")->get_component<engine::ParticleBurst>();
  EXPECT_TRUE(sparks->is_playing()) << "a click bursts particles";
}

TEST_F(DemoSceneTest, TouchThatStartsOutsideAndEndsInsideDoesNotClick) {
  InputScript s;
  s.touch(0, TouchPhase::BEGAN, outside_).next_frame();
  // The finger reaches the button before it lifts, so only its starting point differs from a tap.
  s.touch(0, TouchPhase::MOVED, inside_).next_frame();
  s.touch(0, TouchPhase::ENDED, inside_).next_frame(2);
  s.play(engine_);
  EXPECT_EQ(demo().clicks(), 0);
}

}  // namespace
