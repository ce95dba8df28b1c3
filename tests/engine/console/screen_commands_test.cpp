/*
 * Drives the screen commands as a script would: lines are queued on a ConsoleScript, engine frames
 * work through them, and results come back through hooks that store printed lines and screenshot
 * names. Tests about controls build a small canvas and run one frame before the first command,
 * then check the printed list or the click counters. Nodes are placed with y up while the commands
 * print and take y down, so expected positions are flipped against the canvas height.
 */
#include "engine/console/screen_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ui_test_scene.h"
#include "engine/console/console_script.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_walk.h"

namespace {

class ScreenCommands : public ui_test::UiTest {
 protected:
  ScreenCommands() : script_(engine_) {
    // Scene changes go into the same list as the commands' output, so the order of printed_ shows
    // what came first.
    engine::add_screen_commands(engine_, script_,
                                {[this](const std::string& line) { printed_.push_back(line); },
                                 [this](const std::string& file) {
                                   shots_.push_back(file);
                                   return true;
                                 }});
    engine::print_scene_changes(engine_, [this](const std::string& line) { printed_.push_back(line); });
  }
  // Feeds lines and runs frames until the script is idle (or the frame budget is spent).
  void run(const std::vector<std::string>& lines, int max_frames = 600) {
    for (const std::string& l : lines) script_.push_line(l);
    // The i == 0 part gives even an idle script one frame. The default budget is 600 / 60 = 10 s
    // of engine time, well past the longest wait used here; when it is spent the loop just ends,
    // and the caller's checks must notice.
    for (int i = 0; i < max_frames && (script_.busy() || i == 0); ++i) engine_.frame(1.0f / 60.0f);
  }
  engine::Button* labelled_button(engine::Node* parent, const char* name, const char* label, engine::Vec2 centre,
                                  int* clicks) {
    engine::Button* b = make_button(parent, name, centre, {200, 80}, clicks);
    engine::Node* l = b->node()->create_child("Label");
    l->make_rect_transform().stretch();
    auto* text = l->add_component<engine::Text>();
    text->text = label;
    // The label is stretched over the whole button, so it is kept out of hit testing and a tap
    // there is judged by the button itself.
    text->raycast_target = false;
    return b;
  }

  engine::ConsoleScript script_;
  std::vector<std::string> printed_;
  std::vector<std::string> shots_;
};

TEST_F(ScreenCommands, ButtonsListsOnlyWhatATapCouldReach) {
  engine::Node* canvas = make_canvas();
  labelled_button(canvas, "Play", "Play now", {320, 600}, nullptr);
  // Each of the next four is out of reach for a different reason: inactive, not interactable,
  // placed at y 2600 on a canvas 1138 high, or covered.
  labelled_button(canvas, "Hidden", "x", {320, 400}, nullptr)->node()->set_active(false);
  labelled_button(canvas, "Locked", "x", {320, 300}, nullptr)->interactable = false;
  labelled_button(canvas, "Parked", "x", {320, 2600}, nullptr);
  // This button spans y 160 to 240, wholly inside the shade's 140 to 260.
  labelled_button(canvas, "Covered", "x", {320, 200}, nullptr);
  // A shade drawn after (above) the last button takes its taps.
  make_rect(canvas, "Shade", {320, 200}, {640, 120})->add_component<engine::Image>();
  engine_.frame(1.0f / 60.0f);

  run({"buttons"});
  // The message checks for an empty list because back() on an empty vector is undefined.
  ASSERT_EQ(printed_.size(), 1u) << (printed_.empty() ? "" : printed_.back());
  // Centre in canvas coordinates, y down: 1138 - 600 = 538; the window's pixels are the same here.
  EXPECT_EQ(printed_[0], "button Canvas/Play \"Play now\" 320 538 @ 320 538");
}

TEST_F(ScreenCommands, ButtonsGivesTheCentreInCanvasUnitsThenInWindowPixels) {
  // Twice the reference size on both axes, so the scale is 2 however width and height are weighed:
  // 320 538 on the canvas becomes 640 1076 in pixels.
  engine::Screen::set_size(1280, 2276);
  engine::Node* canvas = make_canvas();
  canvas->add_component<engine::CanvasScaler>()->reference_resolution = {640, 1138};
  int clicks = 0;
  labelled_button(canvas, "Play", "Play now", {320, 600}, &clicks);
  engine_.frame(1.0f / 60.0f);

  run({"buttons"});
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0], "button Canvas/Play \"Play now\" 320 538 @ 640 1076");
  // tap takes the canvas numbers the line starts with.
  run({"tap 320 538"});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenCommands, AControlWithoutWordsIsListedAndPressedByItsAccessibleName) {
  engine::Node* canvas = make_canvas();
  int clicks = 0;
  engine::Button* arrow = make_button(canvas, "NextWeek", {320, 600}, {80, 80}, &clicks);
  arrow->accessible_name = "Next week";
  // Words shown on the control come first (a text field shows what was typed), the name when
  // they say nothing.
  engine::Button* field = labelled_button(canvas, "SearchField", "Mid", {320, 300}, nullptr);
  field->accessible_name = "Search field";
  engine_.frame(1.0f / 60.0f);

  run({"buttons"});
  ASSERT_EQ(printed_.size(), 2u);
  // The expected order is the reverse of creation: SearchField was made second and is listed
  // first.
  EXPECT_EQ(printed_[0], "button Canvas/SearchField \"Mid\" 320 838 @ 320 838");
  EXPECT_EQ(printed_[1], "button Canvas/NextWeek \"Next week\" 320 538 @ 320 538");
  run({"press Next week"});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenCommands, PressClicksTheOneMatchAndRefusesNoneOrSeveral) {
  engine::Node* canvas = make_canvas();
  int play = 0, a = 0, b = 0;
  labelled_button(canvas, "PlayButton", "Play", {320, 600}, &play);
  labelled_button(canvas, "A", "Same", {320, 400}, &a);
  labelled_button(canvas, "B", "Same", {320, 200}, &b);
  engine_.frame(1.0f / 60.0f);

  engine::LogCapture cap;
  run({"press Play", "press PlayButton"});
  EXPECT_EQ(play, 2) << "by label and by node name, each line after the last one's click";
  run({"press Same", "press Nothing here"});
  // An ambiguous name clicks neither match rather than the first one found; the sum catches a
  // click on either.
  EXPECT_EQ(a + b, 0);
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "2 controls match"));
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "no clickable control"));
}

TEST_F(ScreenCommands, TapAndBackFeedInputThatArrivesBeforeTheNextLine) {
  engine::Node* canvas = make_canvas();
  int clicks = 0;
  // Placed at y 1038, the button's centre is 1138 - 1038 = 100 from the top, which is where the
  // tap below lands.
  make_button(canvas, "Target", {100, 1038}, {100, 100}, &clicks);
  int backs = 0;
  struct BackReader : engine::Component {
    int* count = nullptr;
    void on_update() override {
      // This counts updates, not presses, so a press still reported as new in a second frame would
      // make the count 2.
      if (engine::Input::current()->back_key_down()) ++*count;
    }
  };
  engine::create_node("Reader")->add_component<BackReader>()->count = &backs;
  engine_.frame(1.0f / 60.0f);

  run({"tap 100 100", "back", "scene"});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(backs, 1) << "one press, read once";
}

TEST_F(ScreenCommands, WaitSceneHoldsTheNextLineAndFailsWithStatus3OnTimeOut) {
  engine::register_scene("ScriptA", [] {});
  engine::register_scene("ScriptB", [] {});
  engine_.tree().load_scene_now("ScriptA");
  engine_.console().add_command<>("later", "", std::function<void()>([this] { engine_.tree().load_scene("ScriptB"); }));

  // The wait holds the next line until ScriptB is current.
  run({"wait 0.5", "later", "wait-scene ScriptB 2", "scene"});
  EXPECT_EQ(script_.exit_status(), 0);
  ASSERT_FALSE(printed_.empty());
  EXPECT_EQ(printed_.back(), "ScriptB");
  // This line comes from the scene-change hook, while the bare "ScriptB" above is the answer of
  // the scene command; had that command run before the change, it would have named ScriptA.
  EXPECT_NE(std::find(printed_.begin(), printed_.end(), "scene: ScriptB"), printed_.end());

  engine::LogCapture cap;
  // The time-out is measured on the engine's clock, which the frames advance, so the one-second
  // wait fits in run's budget without a real second having to pass.
  const float before = engine_.clock().unscaled_time();
  run({"wait-scene Nowhere 1", "scene"});
  EXPECT_EQ(script_.exit_status(), engine::WAIT_SCENE_TIMEOUT_STATUS);
  EXPECT_TRUE(engine_.quit_requested());
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "Nowhere"));
  EXPECT_GE(engine_.clock().unscaled_time() - before, 1.0f);
}

TEST_F(ScreenCommands, FinishedRunsOnceAfterTheLastHeldLine) {
  int finished = 0;
  script_.on_finished = [&finished] { ++finished; };
  script_.push_line("wait 0.2");
  // Input ends while the wait is still held, so the end of input alone must not count as finished.
  script_.end_input();
  engine_.step_frames(5);
  EXPECT_EQ(finished, 0) << "still waiting";
  engine_.step_frames(30);
  // The thirty frames run on past the end of the wait, so a callback repeated on idle frames would
  // show as more than 1.
  EXPECT_EQ(finished, 1);
}

TEST_F(ScreenCommands, ScreenshotGoesToTheHook) {
  run({"screenshot out.png"});
  ASSERT_EQ(shots_.size(), 1u);
  EXPECT_EQ(shots_[0], "out.png");
}

}  // namespace
