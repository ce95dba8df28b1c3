/*
 * Sends scripted touches through the event system and checks which control, if any, receives the
 * click. The fixture puts one button, which counts its clicks, on a canvas; tests then cover it,
 * disable it, or switch event handling off at different moments of a touch. Other cases follow two
 * fingers, a list drag that takes over a press, and keyboard focus. The last two tests check how
 * the UI is installed on an engine and goes away with it.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_test_scene.h"

using engine::InputScript;
using engine::TouchPhase;
using engine::Vec2;

namespace {

class EventSystemTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    canvas_ = make_canvas();
    // Spans x 220..420 and y 529..609 in canvas units, with y up.
    button_ = make_button(canvas_, "Play", {320, 569}, {200, 80}, &clicks_);
  }
  // Inside the button, and well outside it (screen pixels).
  const Vec2 inside_ = screen_point({320, 569});
  // Member initialisers run when the fixture is constructed, before SetUp makes the canvas, so
  // screen_point has to work without one.
  const Vec2 outside_ = screen_point({320, 900});

  engine::Node* canvas_ = nullptr;
  engine::Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(EventSystemTest, TapOnButtonClicksExactlyOnce) {
  InputScript s;
  // The extra frames give a wrong second click time to show up.
  s.tap(inside_).next_frame(3);
  play(s);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(EventSystemTest, TapShorterThanAFrameStillClicksOnce) {
  InputScript s;
  // Press and release arrive in the same frame. Looking only at where the finger stands at the end
  // of the frame would miss the press, so the phases must be handled one by one.
  s.touch(0, TouchPhase::BEGAN, inside_).touch(0, TouchPhase::ENDED, inside_).next_frame(2);
  play(s);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(EventSystemTest, TouchThatStartsOutsideAndEndsInsideDoesNotClick) {
  InputScript s;
  // A click needs the press and the release on the same target. Here the press hit nothing, so
  // sliding onto the button does not arm it.
  s.touch(0, TouchPhase::BEGAN, outside_).next_frame().touch(0, TouchPhase::MOVED, inside_).next_frame();
  s.touch(0, TouchPhase::ENDED, inside_).next_frame();
  play(s);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(EventSystemTest, TouchThatStartsInsideAndEndsOutsideDoesNotClick) {
  InputScript s;
  // The reverse case: the button was pressed, but the release happens elsewhere and the click is
  // dropped.
  s.touch(0, TouchPhase::BEGAN, inside_).next_frame().touch(0, TouchPhase::MOVED, outside_).next_frame();
  s.touch(0, TouchPhase::ENDED, outside_).next_frame();
  play(s);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(EventSystemTest, SwitchedOffNothingClicks) {
  events().set_enabled(false);
  InputScript s;
  s.tap(inside_).next_frame();
  play(s);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(EventSystemTest, SwitchingOffMidPressCancelsTheClick) {
  InputScript s;
  s.touch(0, TouchPhase::BEGAN, inside_);
  play(s);
  // Switching off must forget the press in progress. Otherwise the release below, played after
  // switching back on, would still find the button pressed and click it.
  events().set_enabled(false);
  events().set_enabled(true);
  InputScript rest;
  rest.touch(0, TouchPhase::ENDED, inside_).next_frame();
  play(rest);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(EventSystemTest, TouchBegunWhileOffIsIgnoredAfterSwitchingBackOn) {
  events().set_enabled(false);
  InputScript s;
  s.touch(0, TouchPhase::BEGAN, inside_);
  play(s);
  events().set_enabled(true);
  InputScript rest;
  // The first release belongs to a press that was never taken in, so it has nothing to complete.
  rest.touch(0, TouchPhase::ENDED, inside_).next_frame().tap(inside_).next_frame();
  play(rest);
  EXPECT_EQ(clicks_, 1);  // only the later, whole tap
}

TEST_F(EventSystemTest, TopMostGraphicTakesTheTouch) {
  int covered = 0;
  make_button(canvas_, "Cover", {320, 569}, {300, 300}, &covered);  // drawn after Play: on top
  InputScript s;
  s.tap(inside_).next_frame();
  play(s);
  EXPECT_EQ(covered, 1);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(EventSystemTest, PanelWithoutHandlerBlocksButtonsBeneath) {
  engine::Node* panel = make_rect(canvas_, "Panel", {320, 569}, {640, 1138});
  // An image is enough to stop a touch. The raycast returns the topmost graphic whether or not
  // anything there handles clicks, and the search does not go on to the button beneath.
  panel->add_component<engine::Image>();
  InputScript s;
  s.tap(inside_).next_frame();
  play(s);
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(events().raycast(inside_), panel->get_component<engine::Image>());
}

TEST_F(EventSystemTest, TouchesPassThroughNonTargetsAndNonBlockingGroups) {
  engine::Node* overlay = make_rect(canvas_, "Overlay", {320, 569}, {640, 1138});
  overlay->add_component<engine::Image>()->raycast_target = false;
  engine::Node* group = make_rect(canvas_, "Group", {320, 569}, {640, 1138});
  // The flag sits on the parent, while the image that would block the touch is on its child, so
  // the group's setting must reach down to its descendants.
  group->add_component<engine::CanvasGroup>()->blocks_raycasts = false;
  make_rect(group, "Inner", {320, 569}, {640, 1138})->add_component<engine::Image>();
  InputScript s;
  s.tap(inside_).next_frame();
  play(s);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonOrGroupDoesNotClick) {
  button_->interactable = false;
  InputScript s;
  s.tap(inside_).next_frame();
  play(s);
  EXPECT_EQ(clicks_, 0);

  button_->interactable = true;
  // The button's own flag is on again; now a group on the canvas, its ancestor, holds it back. The
  // same script can be played a second time.
  canvas_->add_component<engine::CanvasGroup>()->interactable = false;
  play(s);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(EventSystemTest, InactiveButtonIsNotHit) {
  button_->node()->set_active(false);
  // Nothing else lies under this point, so the raycast finds no graphic at all.
  EXPECT_EQ(events().raycast(inside_), nullptr);
}

TEST_F(EventSystemTest, KeyTouchesNeverReachTheControls) {
  // The key stands in for a finger at the button's centre, where a real touch would click. Touches
  // made by keys have to be kept apart from real ones.
  input().bind_key_touch(engine::Key::D, [this] { return inside_; });
  InputScript s;
  s.press_key(engine::Key::D).next_frame();
  play(s);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(EventSystemTest, PointerAreaReportsDownAndUp) {
  engine::Node* area = make_rect(canvas_, "Area", {100, 100}, {100, 100});
  // Fully transparent but still a hit target: what counts is the graphic's presence, not whether
  // it can be seen.
  area->add_component<engine::Image>()->color = engine::Color::clear();
  auto* handler = area->add_component<engine::PointerArea>();
  std::vector<std::string> seen;
  handler->on_down.add([&](const engine::PointerEvent&) { seen.push_back("down"); });
  handler->on_up.add([&](const engine::PointerEvent&) { seen.push_back("up"); });
  handler->on_click.add([&](const engine::PointerEvent&) { seen.push_back("click"); });
  InputScript s;
  s.tap(screen_point({100, 100})).next_frame();
  play(s);
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, SwitchingOffInsideTheReleaseStopsTheClick) {
  // A touch guard raised by the release itself must win over the click that would follow it.
  engine::Node* area = make_rect(canvas_, "Guarded", {100, 100}, {100, 100});
  area->add_component<engine::Image>();
  auto* handler = area->add_component<engine::PointerArea>();
  int area_clicks = 0;
  // on_up runs before on_click within the same release, so whether events are enabled has to be
  // checked again between the two.
  handler->on_up.add([](const engine::PointerEvent&) { engine::EventSystem::current()->set_enabled(false); });
  handler->on_click.add([&](const engine::PointerEvent&) { ++area_clicks; });
  InputScript s;
  s.tap(screen_point({100, 100})).next_frame();
  play(s);
  EXPECT_EQ(area_clicks, 0);
  EXPECT_FALSE(events().enabled());
}

TEST_F(EventSystemTest, TwoFingersOnTwoButtonsClickBoth) {
  int other = 0;
  make_button(canvas_, "Other", {320, 200}, {200, 80}, &other);
  InputScript s;
  s.touch(1, TouchPhase::BEGAN, inside_).touch(2, TouchPhase::BEGAN, screen_point({320, 200})).next_frame();
  // Finger 2 lifts first while finger 1 stays down. The pressed target is kept per finger, so
  // neither release disturbs the other.
  s.touch(2, TouchPhase::ENDED, screen_point({320, 200}))
      .next_frame()
      .touch(1, TouchPhase::ENDED, inside_)
      .next_frame();
  play(s);
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(other, 1);
}

TEST_F(EventSystemTest, DraggingAListUnderAButtonCancelsItsClick) {
  // A scroll view whose content holds the button.
  engine::Node* view = make_rect(canvas_, "List", {320, 569}, {640, 400});
  view->add_component<engine::Image>();
  auto* scroll = view->add_component<engine::ScrollView>();
  engine::Node* content = view->create_child("Content");
  auto& rt = content->make_rect_transform();
  rt.anchor_min = {0, 1};
  rt.anchor_max = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.size_delta = {0, 1200};
  scroll->content = content;
  scroll->inertia = false;
  int list_clicks = 0;
  // The content spans canvas y -431..769; the row's centre sits 100 below the view's top (769).
  make_button(content, "Row", {320, 1100}, {600, 100}, &list_clicks);
  const Vec2 row = screen_point({320, 669});

  InputScript s;
  // Screen y grows downwards, so subtracting 60 moves the finger up. The drag starts on the
  // button, but the scroll view takes it over and the release no longer counts as a click.
  s.drag(row, row - Vec2{0, 60}, 6).next_frame();
  play(s);
  EXPECT_EQ(list_clicks, 0);
  EXPECT_NEAR(rt.anchored_position.y, 60, 1e-3f);  // the content followed the finger up

  InputScript tap;
  // The row moved up with the content, so its centre is now at 669 + 60 = 729. A plain tap there
  // shows that the button still works after the cancelled press.
  tap.tap(screen_point({320, 669 + 60})).next_frame();
  play(tap);
  EXPECT_EQ(list_clicks, 1);
}

TEST_F(EventSystemTest, PressingElsewhereDropsTheFocus) {
  struct Focusable : engine::PointerTarget {
    bool lost = false;
    // Takes the focus on press, as a text field would. The tap at outside_ then hits no graphic,
    // which must both clear the focus and call on_focus_lost.
    void on_pointer_down(const engine::PointerEvent&) override { engine::EventSystem::current()->set_focus(this); }
    void on_focus_lost() override { lost = true; }
  };
  engine::Node* field = make_rect(canvas_, "Field", {100, 100}, {100, 50});
  field->add_component<engine::Image>();
  auto* f = field->add_component<Focusable>();
  InputScript s;
  s.tap(screen_point({100, 100})).next_frame();
  play(s);
  EXPECT_EQ(events().focused(), f);
  InputScript away;
  away.tap(outside_).next_frame();
  play(away);
  EXPECT_TRUE(f->lost);
  EXPECT_EQ(events().focused(), nullptr);
}

TEST(EventSystemInstall, SecondInstallIsRefused) {
  engine::Engine e;
  engine::install_ui(e);
  engine::Input* first = engine::Input::current();
  engine::LogCapture capture;
  engine::install_ui(e);
  EXPECT_TRUE(capture.has(engine::LogLevel::ERROR, "already installed"));
  // A refused install leaves the first input object current instead of replacing it.
  EXPECT_EQ(engine::Input::current(), first);
}

TEST(EventSystemInstall, InputAndEventSystemGoWithTheEngine) {
  {
    engine::Engine e;
    engine::install_ui(e);
    EXPECT_NE(engine::EventSystem::current(), nullptr);
  }
  // Leaving the scope destroyed the engine. The current pointers must be cleared with it, or they
  // would point at freed objects.
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
  EXPECT_EQ(engine::Input::current(), nullptr);
}

}  // namespace
