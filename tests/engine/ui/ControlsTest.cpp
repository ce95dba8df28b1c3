/*
 * Drives sliders, toggles, text fields, scroll views and UI tweens through scripted input and
 * direct calls, then checks their state and the notices they raise. Fixtures build on one another:
 * the base makes a canvas, and the text and scroll fixtures add a wired control whose notices are
 * collected in vectors. A test plays a script or steps the engine before it reads results.
 * Positions are canvas units with y up, turned into screen pixels by screen_point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tween.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_test_scene.h"
#include "engine/ui/ui_tweens.h"

using engine::InputScript;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

namespace {

class ControlsTest : public ui_test::UiTest {
 protected:
  void SetUp() override { canvas_ = make_canvas(); }
  engine::Node* canvas_ = nullptr;
};

/* SLIDER */

TEST_F(ControlsTest, SliderRaisesValueChangedOnlyOnChange) {
  engine::Node* n = make_rect(canvas_, "Slider", {320, 569}, {400, 40});
  auto* slider = n->add_component<engine::Slider>();
  std::vector<float> seen;
  slider->on_value_changed.add([&](float v) { seen.push_back(v); });
  slider->set_value(0.25f);
  slider->set_value(0.25f);  // same value: quiet
  slider->set_value(3);      // clamped to 1
  slider->set_value(2);      // still 1: quiet
  // Moves the value without a notice, so the range change below has 0.5 to clamp rather than the 1
  // left by the calls above.
  slider->set_value_without_notify(0.5f);
  slider->set_range(0, 0.4f);  // re-clamps 0.5 to 0.4: a change
  slider->set_range(0, 0.4f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1, 0.4f}));
  {
    engine::LogCapture capture;
    // NaN compares unequal even to itself, so a plain "did it change" test would let it through,
    // and clamping might not stop it. It must be refused with a warning, leaving 0.4 in place and
    // no fourth notice.
    slider->set_value(std::nanf(""));
    EXPECT_TRUE(capture.has(engine::LogLevel::WARNING, "finite"));
  }
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ControlsTest, SliderWholeNumbersRound) {
  engine::Node* n = make_rect(canvas_, "Slider", {320, 569}, {400, 40});
  auto* slider = n->add_component<engine::Slider>();
  slider->whole_numbers = true;
  slider->set_range(0, 10);
  int changes = 0;
  slider->on_value_changed.add([&](float) { ++changes; });
  // Rounds to 3, the one change counted. The comparison must use the rounded value, or 2.6 would
  // count as a second change.
  slider->set_value(3.4f);
  slider->set_value(2.6f);  // rounds to 3 again
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, SliderFollowsPressAndDragAndMovesItsFill) {
  engine::Node* n = make_rect(canvas_, "Slider", {320, 569}, {400, 40});  // x 120..520
  n->add_component<engine::Image>();
  auto* slider = n->add_component<engine::Slider>();
  engine::Node* fill = n->create_child("Fill");
  fill->make_rect_transform().stretch();
  slider->fill = fill;
  InputScript s;
  // The value is the finger's share of the width: (220 - 120) / 400 = 0.25. The later move to x
  // 420 gives 300 / 400 = 0.75.
  s.touch(0, TouchPhase::BEGAN, screen_point({220, 569})).next_frame();
  play(s);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  // The fill shows the value through its right anchor, which is why it was stretched over the
  // slider first: at 0.25 it covers the left quarter.
  EXPECT_NEAR(fill->rect_transform()->anchor_max.x, 0.25f, 1e-4f);
  // A second script carries on with the same finger 0, which is still down from the first, so the
  // slider can be read in mid-press.
  InputScript d;
  d.touch(0, TouchPhase::MOVED, screen_point({420, 569}))
      .next_frame()
      .touch(0, TouchPhase::ENDED, screen_point({420, 569}));
  play(d);
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
}

TEST_F(ControlsTest, SliderTweenGoesThroughSetValue) {
  engine::Node* n = make_rect(canvas_, "Slider", {320, 569}, {400, 40});
  auto* slider = n->add_component<engine::Slider>();
  int changes = 0;
  slider->on_value_changed.add([&](float) { ++changes; });
  engine::tween_slider(slider, 1, 0.1f);
  engine_.step_frames(10);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  // More than one notice shows that the values in between also passed through set_value, not just
  // the final 1.
  EXPECT_GT(changes, 1);
}

/* TOGGLE */

TEST_F(ControlsTest, ToggleClickFlipsAndShowsItsCheckmark) {
  engine::Node* n = make_rect(canvas_, "Toggle", {100, 100}, {50, 50});
  n->add_component<engine::Image>();
  engine::Node* mark = n->create_child("Check");
  auto* toggle = n->add_component<engine::Toggle>();
  toggle->checkmark = mark;
  std::vector<bool> seen;
  toggle->on_value_changed.add([&](bool on) { seen.push_back(on); });
  InputScript s;
  s.tap(screen_point({100, 100})).next_frame();
  play(s);
  // A new toggle is on, so the first click turns it off and hides the mark with it.
  EXPECT_FALSE(toggle->is_on());
  EXPECT_FALSE(mark->active_self());
  toggle->set_is_on(false);  // unchanged: quiet
  toggle->set_is_on(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_TRUE(mark->active_self());
}

/* TEXT INPUT */

class TextInputTest : public ControlsTest {
 protected:
  // The base SetUp has to run first, since the field is placed on the canvas it makes.
  void SetUp() override {
    ControlsTest::SetUp();
    engine::Node* n = make_rect(canvas_, "Name", {320, 600}, {300, 50});
    n->add_component<engine::Image>();
    field_ = n->add_component<engine::TextInput>();
    engine::Node* label = n->create_child("Text");
    label->make_rect_transform().stretch();
    text_ = label->add_component<engine::Text>();
    // The label is stretched over the whole field and would otherwise be a hit target itself; the
    // tap is meant for the image on the field's own node.
    text_->raycast_target = false;
    field_->text_component = text_;
    placeholder_ = n->create_child("Placeholder");
    field_->placeholder = placeholder_;
    field_->on_value_changed.add([this](const std::string& t) { changes_.push_back(t); });
    field_->on_submit.add([this](const std::string& t) { submitted_.push_back(t); });
  }
  void focus_by_tap() {
    InputScript s;
    s.tap(screen_point({320, 600}));
    play(s);
  }
  engine::TextInput* field_ = nullptr;
  engine::Text* text_ = nullptr;
  engine::Node* placeholder_ = nullptr;
  std::vector<std::string> changes_, submitted_;
};

TEST_F(TextInputTest, TypingEditsAtTheCaretAndSubmitsOnEnter) {
  focus_by_tap();
  ASSERT_TRUE(field_->is_focused());
  EXPECT_TRUE(input().text_capture());
  InputScript s;
  // The text goes from "Điểm" to "Điể" by BACKSPACE. LEFT then puts the caret before "ể", so "x"
  // lands after "i". The caret moves by whole characters: "ể" takes several bytes in UTF-8, and a
  // step of one byte would split it.
  s.text("Điểm").next_frame().press_key(Key::BACKSPACE).next_frame();
  s.press_key(Key::LEFT).next_frame().text("x").next_frame();
  play(s);
  EXPECT_EQ(field_->text(), "Đixể");
  EXPECT_EQ(text_->text, "Đixể");
  EXPECT_FALSE(placeholder_->active_self());
  InputScript enter;
  enter.press_key(Key::ENTER).next_frame();
  play(enter);
  EXPECT_EQ(submitted_, (std::vector<std::string>{"Đixể"}));
  EXPECT_FALSE(field_->is_focused());
  EXPECT_FALSE(input().text_capture());
  // One entry for each edit. Moving the caret and pressing ENTER leave the text as it was, so they
  // add none.
  EXPECT_EQ(changes_, (std::vector<std::string>{"Điểm", "Điể", "Đixể"}));
}

TEST_F(TextInputTest, UnfocusedFieldIgnoresTyping) {
  // No tap comes first, so the field has no focus, stays empty and keeps its placeholder.
  InputScript s;
  s.text("abc").next_frame();
  play(s);
  EXPECT_EQ(field_->text(), "");
  EXPECT_TRUE(placeholder_->active_self());
}

TEST_F(TextInputTest, LimitCountsCodePointsAndDropsControlCharacters) {
  field_->character_limit = 3;
  focus_by_tap();
  InputScript s;
  // Tab and newline are dropped before they use up the limit, leaving "aĐé": three code points,
  // though more than three bytes. The field is then full and "zz" adds nothing. set_text obeys the
  // same limit.
  s.text("a\tĐ\né").next_frame().text("zz").next_frame();
  play(s);
  EXPECT_EQ(field_->text(), "aĐé");
  field_->set_text("wxyz");
  EXPECT_EQ(field_->text(), "wxy");
}

TEST_F(TextInputTest, PressElsewhereDropsTheFocus) {
  focus_by_tap();
  InputScript s;
  // The field spans y 575..625, so this tap lands well below it.
  s.tap(screen_point({320, 100})).next_frame();
  play(s);
  EXPECT_FALSE(field_->is_focused());
  EXPECT_FALSE(input().text_capture());
}

/* SCROLL VIEW */

class ScrollViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    engine::Node* view = make_rect(canvas_, "List", {320, 569}, {400, 400});
    view->add_component<engine::Image>();
    scroll_ = view->add_component<engine::ScrollView>();
    // Without inertia the content stays where a drag leaves it, which lets the tests expect exact
    // positions.
    scroll_->inertia = false;
    content_ = view->create_child("Content");
    auto& rt = content_->make_rect_transform();
    // The content hangs from the top edge of the view, anchors and pivot both at y 1. Its anchored
    // y is therefore the distance scrolled: 0 at the top, 1000 - 400 = 600 at the bottom.
    rt.anchor_min = {0, 1};
    rt.anchor_max = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.size_delta = {0, 1000};
    scroll_->content = content_;
    scroll_->on_value_changed.add([this](float v) { seen_.push_back(v); });
    engine_.step_frames(1);
  }
  engine::ScrollView* scroll_ = nullptr;
  engine::Node* content_ = nullptr;
  std::vector<float> seen_;
};

TEST_F(ScrollViewTest, NormalisedPositionRunsFromTopToBottom) {
  EXPECT_FLOAT_EQ(scroll_->vertical_normalized_position(), 1);
  scroll_->set_vertical_normalized_position(0);
  EXPECT_NEAR(content_->rect_transform()->anchored_position.y, 600, 1e-3f);  // 1000 - 400
  // Position p puts the content at (1 - p) * 600, so 0.5 gives 300. Both moves fall within one
  // frame, so the 0 in between is never reported.
  scroll_->set_vertical_normalized_position(0.5f);
  EXPECT_NEAR(content_->rect_transform()->anchored_position.y, 300, 1e-3f);
  engine_.step_frames(1);
  ASSERT_EQ(seen_.size(), 1u);  // one notice for the frame's net change
  EXPECT_NEAR(seen_[0], 0.5f, 1e-4f);
  engine_.step_frames(2);
  EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(ScrollViewTest, DragIsClampedToTheContent) {
  InputScript s;
  s.drag(screen_point({320, 569}), screen_point({320, 569 - 300}), 10).next_frame();  // finger down: content down
  play(s);
  // The list was already at its top, so the 300 units of downward drag must not pull it to -300.
  EXPECT_NEAR(content_->rect_transform()->anchored_position.y, 0, 1e-3f);
  InputScript up;
  up.drag(screen_point({320, 400}), screen_point({320, 1100}), 10).next_frame();  // 700 up, range 600
  play(up);
  EXPECT_NEAR(content_->rect_transform()->anchored_position.y, 600, 1e-3f);
  EXPECT_NEAR(scroll_->vertical_normalized_position(), 0, 1e-4f);
}

TEST_F(ScrollViewTest, FlickGlidesOnWithInertia) {
  scroll_->inertia = true;
  InputScript s;
  s.drag(screen_point({320, 400}), screen_point({320, 500}), 4);
  play(s);
  // Taken once the drag has been played. The finger gives no more input after this, so further
  // movement comes from the speed it had.
  const float after_drag = content_->rect_transform()->anchored_position.y;
  engine_.step_frames(5);
  EXPECT_GT(content_->rect_transform()->anchored_position.y, after_drag);
}

/* TWEENS */

TEST_F(ControlsTest, AlphaTweenDiesWithItsImage) {
  engine::Node* n = make_rect(canvas_, "Fade", {0, 0}, {10, 10});
  auto* image = n->add_component<engine::Image>();
  // Lasts a full second, so it is still running after two frames. Destroying the image must end
  // it, or the next step would write to a component that is gone.
  engine::Tween t = engine::tween_alpha(image, 0, 1);
  engine_.step_frames(2);
  EXPECT_TRUE(t.is_active());
  engine::destroy(image);
  engine_.step_frames(2);
  EXPECT_FALSE(t.is_active());
}

TEST_F(ControlsTest, FillAndGroupTweensReachTheirTargets) {
  engine::Node* n = make_rect(canvas_, "Bar", {0, 0}, {10, 10});
  auto* image = n->add_component<engine::Image>();
  auto* group = n->add_component<engine::CanvasGroup>();
  image->fill_amount = 0;
  engine::tween_fill(image, 0.75f, 0.1f);
  engine::tween_alpha(group, 0.2f, 0.1f);
  engine::tween_color(static_cast<engine::Graphic*>(image), engine::Color{1, 0, 0, 1}, 0.1f);
  // Three tweens run at once on two components of one node. They last 0.1 s, and afterwards each
  // value must sit on its target, with none disturbing another.
  engine_.step_frames(10);
  EXPECT_FLOAT_EQ(image->fill_amount, 0.75f);
  EXPECT_FLOAT_EQ(group->alpha, 0.2f);
  EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 1}));
}

}  // namespace
