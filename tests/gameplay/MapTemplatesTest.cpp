/*
 * Builds stages from the registered map templates and checks what a round relies on: a template
 * for each catalogue song, two placed singers, the bonus text, and start animations where a song
 * has them. Load instantiates a template by song id and hands back its MapData, so each test works
 * on fresh copies. The last test renders a stage offscreen and looks for the singers by the colour
 * of their clothes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/BuiltInSongs.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/platform/sdl/presenter.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/event_system.h"
#include "gameplay/MapData.h"
#include "gameplay/MapTemplates.h"

namespace {

class MapTemplatesTest : public ::testing::Test {
 protected:
  // The engine member already exists when this body runs, so registration takes place with a
  // living engine.
  MapTemplatesTest() { RegisterMapTemplates(); }

  MapData* Load(const std::string& id) {
    // Every call makes its own parent and its own copy, so a test may load the same id twice. Null
    // comes back if the template cannot be instantiated or carries no MapData.
    engine::Node* map = engine::instantiate(MapTemplateName(id), engine::create_node("background"));
    return map ? map->get_component<MapData>() : nullptr;
  }

  engine::Engine engine_;
};

TEST_F(MapTemplatesTest, EveryCatalogueSongHasAStageWithBothSingers) {
  int withCheer = 0;
  for (const std::string& id : BuiltInSongs::ids()) {
    // The asserts in this loop stop the test at the first gap, since the lines after them
    // dereference what they check; the id in the message tells which song it was.
    ASSERT_TRUE(engine::has_template("maps/" + id)) << id;
    MapData* map = Load(id);
    ASSERT_NE(map, nullptr) << id;
    ASSERT_TRUE(map->myPlayer) << id;
    ASSERT_TRUE(map->opPlayer) << id;
    EXPECT_NE(map->myPlayer.get(), map->opPlayer.get());
    EXPECT_GT(map->myPlayer->GetFootPosition().x, 0) << "the player's singer stands on the right";
    EXPECT_LT(map->opPlayer->GetFootPosition().x, 0) << "the opponent on the left";
    EXPECT_GT(map->myPlayer->GetSortingOrder(), map->opPlayer->GetSortingOrder());
    EXPECT_FALSE(map->myPlayer->icon.empty());
    EXPECT_FALSE(map->opPlayer->iconDie.empty());
    ASSERT_TRUE(map->textScoreBonusEffect) << id;
    EXPECT_TRUE(map->textScoreBonusEffect->gTextPerfect && map->textScoreBonusEffect->mainText);
    EXPECT_FALSE(map->tapArea || map->shortNote || map->longNote) << "the round's defaults are used";
    EXPECT_TRUE(map->listEndAnimation.empty() && map->listLoseAnimation.empty());
    if (map->cheerPlayer) ++withCheer;
  }
  // The cheer character is optional: at least one stage must have it and at least one must do
  // without.
  EXPECT_GT(withCheer, 0);
  EXPECT_LT(withCheer, static_cast<int>(BuiltInSongs::ids().size()));
}

TEST_F(MapTemplatesTest, TheFirstSongOpensWithAnAnimatorStartAnimation) {
  MapData* map = Load("tutorial");
  ASSERT_EQ(map->listStartAnimation.size(), 1u);
  engine::Node* curtain = map->listStartAnimation[0].get();
  ASSERT_NE(curtain, nullptr);
  EXPECT_FALSE(curtain->active_self()) << "hidden until the round plays it";
  auto* animator = curtain->get_component<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // What the round waits for: the first clip's length over the current state's speed.
  curtain->set_active(true);
  // Dividing by the speed turns clip length into playing time: a state at speed 2 would finish in
  // half its clip's length. Here the wait must come to 0.75 seconds.
  EXPECT_FLOAT_EQ(animator->first_clip_length() / animator->current_state_speed(), 0.75f);
  EXPECT_TRUE(Load("neon_tide")->listStartAnimation.empty());
}

TEST_F(MapTemplatesTest, EachCopyIsItsOwn) {
  MapData* a = Load("harbor_lights");
  MapData* b = Load("harbor_lights");
  // After the swap the first copy's player is the singer from the left; the second copy's must
  // still stand at a positive x.
  a->SwapCharacter();
  EXPECT_GT(b->myPlayer->GetFootPosition().x, 0) << "swapping one copy leaves the other";
  EXPECT_NE(a->myPlayer.get(), b->myPlayer.get());
}

// Draws a stage as the round shows it (camera half-height 3.2 / 0.5625) and checks that both
// singers are on screen. Set TAPFALL_MAP_SHOT to a file name to keep the picture.
TEST_F(MapTemplatesTest, AStageDrawsItsSingersOverItsBackground) {
  engine::install_ui(engine_);
  engine::PresenterOptions options;
  options.headless = true;
  // 405 / 720 is 0.5625, the ratio used for the camera below.
  options.width = 405;
  options.height = 720;
  options.assets_dir = TAPFALL_ASSETS_DIR;
  engine::Presenter presenter(options);
  ASSERT_TRUE(presenter.open());
  presenter.attach(engine_);
  engine::Node* cam = engine::create_node("Main Camera");
  cam->transform().set_position({0, 0, -10});
  // About 5.69 units of half-height, which at this picture ratio makes the half-width exactly 3.2
  // units. One unit is then about 63 pixels.
  cam->add_component<engine::Camera>()->orthographic_size = 3.2f / 0.5625f;
  MapData* map = Load("tutorial");
  map->myPlayer->Idle(100);
  map->opPlayer->Sing(0);
  map->textScoreBonusEffect->PlayEffectByState(JudgeState::PERFECT, " x12");
  // The poses and the text effect get ten frames to take hold before the picture is drawn.
  engine_.step_frames(10);
  ASSERT_TRUE(presenter.draw_offscreen());
  const engine::RgbaImage image = presenter.offscreen_image();
  if (const char* shot = std::getenv("TAPFALL_MAP_SHOT")) presenter.save_screenshot(shot);

  // Juno's jacket is orange and Vex's hoodie purple, unlike anything on the first stage: count
  // such pixels in the square unit above each singer's middle.
  auto* camera = engine::Camera::main();
  auto count = [&](engine::Vec3 centre, auto&& matches) {
    // Screen y grows downwards, so the corner with the larger world y is the top left one. With
    // the corners exchanged, both loops would be empty and the count 0.
    const engine::Vec2 a = camera->world_to_screen(centre + engine::Vec3{-0.5f, 0.5f, 0});
    const engine::Vec2 b = camera->world_to_screen(centre + engine::Vec3{0.5f, -0.5f, 0});
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        // Part of the square may lie outside the picture; reading those pixels would run past the
        // buffer or into another row.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        // Four bytes a pixel, row after row: x 2, y 1 in a picture 405 wide starts at (405 + 2) *
        // 4 = 1628.
        const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
        n += matches(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) ? 1 : 0;
      }
    return n;
  };
  // The square's middle lies 1.2 units above the feet. The green range separates orange from
  // yellow and white, which are brighter in green, and from pure red, which is darker.
  const int orange = count(map->myPlayer->GetFootPosition() + engine::Vec3{0, 1.2f, 0},
                           [](int r, int g, int b) { return r > 200 && g > 80 && g < 150 && b < 110; });
  const int purple = count(map->opPlayer->GetFootPosition() + engine::Vec3{0, 1.3f, 0},
                           [](int r, int g, int b) { return b > 170 && r > 90 && r < 160 && g < 120; });
  // The square covers roughly 63 by 63, or about 4000 pixels, so a tenth of it in the right colour
  // is enough. That leaves room for the pose to shift and for other parts of the figure.
  EXPECT_GT(orange, 400) << "the player's singer is drawn";
  EXPECT_GT(purple, 400) << "the opponent is drawn";
}

}  // namespace
