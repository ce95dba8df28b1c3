/*
 * Checks ColorConfig, which colours the image, text and sprite on its own node, and
 * TestCharacterController, which turns keys into pose calls on a character. The colour tests step
 * a frame and compare with GameConstants. The driver tests feed keys to the engine's input, one
 * frame per change, and read back the calls that a Recorder noted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/ColorConfig.h"
#include "characters/TestCharacterController.h"
#include "core/DebugList.h"
#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

TEST(ColorConfig, TheFirstFlagSetPicksTheColourAndOnlyThePartsItNames) {
  engine::Engine eng;
  struct Case {
    const char* name;
    bool main, button, buttonUI, darker;
    engine::Color image, text, sprite;
  };
  const engine::Color W = engine::Color::white();
  // White stands for a part that keeps its starting colour. Main wins over darker when both are
  // set, and each of them colours all three parts; the button flag reaches just the sprite, and
  // the button UI flag just the image.
  const Case cases[] = {
      {"main and darker", true, false, false, true, GameConstants::MAIN_COLOR, GameConstants::MAIN_COLOR,
       GameConstants::MAIN_COLOR},
      {"button", false, true, false, false, W, W, GameConstants::BUTTON_COLOR},
      {"button ui", false, false, true, false, GameConstants::BUTTON_UI_COLOR, W, W},
      {"darker", false, false, false, true, GameConstants::DARK_COLOR, GameConstants::DARK_COLOR,
       GameConstants::DARK_COLOR},
      {"none", false, false, false, false, W, W, W},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Node* n = engine::create_node(c.name);
    n->make_rect_transform();
    auto* image = n->add_component<engine::Image>();
    auto* text = n->add_component<engine::Text>();
    auto* sprite = n->add_component<engine::SpriteRenderer>();
    auto* config = n->add_component<ColorConfig>();
    config->isMain = c.main;
    config->isButton = c.button;
    config->isButtonUI = c.buttonUI;
    config->isDarker = c.darker;
    // The colours are applied when the element starts, which takes a frame, so each case needs a
    // new node.
    eng.frame(1.0f / 60);
    EXPECT_EQ(image->color, c.image);
    EXPECT_EQ(text->color, c.text);
    EXPECT_EQ(sprite->color, c.sprite);
  }
}

TEST(ColorConfig, ALaterThemeChangeDoesNotReachAnElementThatHasStarted) {
  engine::Engine eng;
  const engine::Color before = GameConstants::MAIN_COLOR;
  engine::Node* n = engine::create_node("Title");
  auto* text = n->add_component<engine::Text>();
  // The flags keep their defaults, with which the text shows MAIN_COLOR.
  n->add_component<ColorConfig>();
  eng.frame(1.0f / 60);
  GameConstants::MAIN_COLOR = engine::Color::rgba8(1, 2, 3);
  eng.frame(1.0f / 60);
  EXPECT_EQ(text->color, before);
  // Puts the shared colour back for later tests.
  GameConstants::MAIN_COLOR = before;
}

// A character that writes down what it is told.
class Recorder : public Character {
 public:
  // Holds the calls in order with the index as passed. The overrides do not call the base class,
  // so no swap or fallback alters it.
  std::vector<std::string> calls;
  void Sing(int i) override { calls.push_back("Sing" + std::to_string(i)); }
  void SingLongStart(int i) override { calls.push_back("SingLongStart" + std::to_string(i)); }
  void SingLongEnd(int i) override { calls.push_back("SingLongEnd" + std::to_string(i)); }
  void MissTap(int i) override { calls.push_back("MissTap" + std::to_string(i)); }
};

struct DriverWorld {
  DriverWorld() {
    engine::install_ui(eng);  // the input the keys are fed to
    engine::Node* n = engine::create_node("Singer");
    n->add_component<engine::SpriteRenderer>();
    singer = n->add_component<Recorder>();
    // The driver is not handed the singer and has to find it. The frame that follows lets it start
    // before the first key arrives.
    engine::create_node("Driver")->add_component<TestCharacterController>();
    eng.frame(1.0f / 60);
  }
  // The flag is global and outlives this world, so it is switched off for tests that expect the
  // keys to do nothing.
  ~DriverWorld() { DebugList::developmentKeys = false; }
  void Key(engine::Key k, bool down) {
    // A frame follows each change, so a press and its release are read separately.
    engine::Input::current()->feed_key(k, down);
    eng.frame(1.0f / 60);
  }
  engine::Engine eng;
  Recorder* singer = nullptr;
};

TEST(TestCharacterController, ModesPickThePoseAndOnlyHoldModeReleases) {
  DriverWorld w;
  DebugList::developmentKeys = true;
  // The driver starts in hold mode, where a press starts a hold and the release ends it.
  w.Key(engine::Key::LEFT, true);
  w.Key(engine::Key::LEFT, false);
  w.Key(engine::Key::NUM_1, true);
  w.Key(engine::Key::UP, true);
  w.Key(engine::Key::UP, false);  // tap mode: the release does nothing
  // Selects miss mode, so RIGHT gives MissTap3, where tap mode gave Sing2 for UP.
  w.Key(engine::Key::NUM_2, true);
  w.Key(engine::Key::RIGHT, true);
  w.Key(engine::Key::NUM_0, true);  // back to hold mode while the arrow is down
  // The mode counts at the moment of release: RIGHT went down in miss mode but comes up in hold
  // mode, so SingLongEnd3 is called without a start before it.
  w.Key(engine::Key::RIGHT, false);
  const std::vector<std::string> want = {"SingLongStart0", "SingLongEnd0", "Sing2", "MissTap3", "SingLongEnd3"};
  EXPECT_EQ(w.singer->calls, want);
}

TEST(TestCharacterController, DoesNothingWhileTheDevelopmentKeysAreOff) {
  DriverWorld w;
  // The flag is left off, so neither the mode key nor the arrow leads to a call.
  w.Key(engine::Key::NUM_1, true);
  w.Key(engine::Key::DOWN, true);
  w.Key(engine::Key::DOWN, false);
  EXPECT_TRUE(w.singer->calls.empty());
}

}  // namespace
