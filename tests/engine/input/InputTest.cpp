/*
 * Feeds touches, keys and text into Input and checks what it reports frame by frame. Events are
 * queued with the feed calls and become visible at the next begin_frame(), so the tests alternate
 * between the two. A recurring rule is that a touch or key shows one change per frame: when a
 * press and a release arrive together, the release waits for the following frame. The later tests
 * cover keys bound to screen places, which appear as touches as well as keys.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/log/log.h"
#include "engine/render/screen.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // Screen state is static and outlives a test, so it is reset both before and after each one.
  InputTest() { engine::Screen::reset(); }
  ~InputTest() override { engine::Screen::reset(); }

  // The phase of touch `id` after each frame of the script (-1: no such touch that frame).
  std::vector<int> phases(const engine::InputScript& script, int id, int frames) {
    std::vector<int> out;
    for (int f = 0; f < frames; ++f) {
      // The script's events for this frame must be fed before begin_frame(), or they would show up
      // one frame late.
      script.feed_frame(input_, f);
      input_.begin_frame();
      const engine::Touch* t = input_.find_touch(id);
      out.push_back(t ? static_cast<int>(t->phase) : -1);
    }
    return out;
  }

  Input input_;
};

// Phases as plain ints, so that a frame without the touch can sit in the same vector as -1.
constexpr int BEGAN = static_cast<int>(TouchPhase::BEGAN);
constexpr int MOVED = static_cast<int>(TouchPhase::MOVED);
constexpr int STATIONARY = static_cast<int>(TouchPhase::STATIONARY);
constexpr int ENDED = static_cast<int>(TouchPhase::ENDED);
constexpr int CANCELLED = static_cast<int>(TouchPhase::CANCELLED);
constexpr int NONE = -1;

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameAtATime) {
  engine::InputScript s;
  s.touch(3, TouchPhase::BEGAN, {10, 10}).next_frame();
  s.next_frame().touch(3, TouchPhase::MOVED, {20, 15}).next_frame();
  s.touch(3, TouchPhase::MOVED, {20, 15}).next_frame();  // a move to where it already is
  s.touch(3, TouchPhase::ENDED, {25, 15});
  // Frame 0 begins, 1 has no event, 2 moves, 3 moves to the same place and so counts as
  // stationary, and 4 ends. The touch is gone from frame 5.
  EXPECT_EQ(phases(s, 3, 7), (std::vector<int>{BEGAN, STATIONARY, MOVED, STATIONARY, ENDED, NONE, NONE}));
}

TEST_F(InputTest, PositionsDeltaAndStartAreKept) {
  input_.feed_touch(1, TouchPhase::BEGAN, {10, 10});
  input_.begin_frame();
  input_.feed_touch(1, TouchPhase::MOVED, {15, 12});
  input_.feed_touch(1, TouchPhase::MOVED, {18, 20});
  input_.begin_frame();
  const engine::Touch& t = input_.touch(0);
  EXPECT_EQ(t.phase, TouchPhase::MOVED);
  EXPECT_EQ(t.position, (Vec2{18, 20}));
  // Two moves in one frame merge, and the delta runs from the previous frame's position: 18 - 10 =
  // 8 and 20 - 10 = 10. It does not start at the intermediate {15, 12}.
  EXPECT_EQ(t.delta, (Vec2{8, 10}));
  EXPECT_EQ(t.start_position, (Vec2{10, 10}));
}

TEST_F(InputTest, TapWithinOneFrameIsBeganThenEnded) {
  engine::InputScript s;
  s.touch(0, TouchPhase::BEGAN, {5, 5}).touch(0, TouchPhase::ENDED, {5, 5});
  // Both events are fed in frame 0, but the end is held until frame 1 so that the press can be
  // seen.
  EXPECT_EQ(phases(s, 0, 3), (std::vector<int>{BEGAN, ENDED, NONE}));
}

TEST_F(InputTest, CancelledTouchEndsLikeAnEnd) {
  engine::InputScript s;
  s.touch(2, TouchPhase::BEGAN, {5, 5}).next_frame().touch(2, TouchPhase::CANCELLED, {5, 5});
  EXPECT_EQ(phases(s, 2, 3), (std::vector<int>{BEGAN, CANCELLED, NONE}));
}

TEST_F(InputTest, BeginForAFingerAlreadyDownCancelsTheOldTouchFirst) {
  engine::InputScript s;
  s.touch(0, TouchPhase::BEGAN, {5, 5}).next_frame().touch(0, TouchPhase::BEGAN, {50, 50});
  // The second press arrives in frame 1, which shows only the cancel of the first. The new touch
  // begins in frame 2, at its own position.
  EXPECT_EQ(phases(s, 0, 3), (std::vector<int>{BEGAN, CANCELLED, BEGAN}));
  EXPECT_EQ(input_.find_touch(0)->position, (Vec2{50, 50}));
}

TEST_F(InputTest, MovesAndEndsOfUnknownTouchesAreDropped) {
  input_.feed_touch(9, TouchPhase::MOVED, {1, 1});
  input_.feed_touch(9, TouchPhase::ENDED, {1, 1});
  input_.begin_frame();
  EXPECT_EQ(input_.touch_count(), 0);
}

TEST_F(InputTest, OutOfRangeTouchIndexIsLoggedAndSafe) {
  engine::LogCapture capture;
  // With no touches, index 0 is already out of range. The call still returns a touch, with id 0,
  // and logs an error.
  EXPECT_EQ(input_.touch(0).id, 0);
  EXPECT_TRUE(capture.has(engine::LogLevel::ERROR, "touch_count"));
}

TEST_F(InputTest, KeysAreDownHeldAndUpOnTheRightFrames) {
  input_.feed_key(Key::SPACE, true);
  input_.begin_frame();
  EXPECT_TRUE(input_.key_down(Key::SPACE));
  EXPECT_TRUE(input_.key_held(Key::SPACE));
  input_.feed_key(Key::SPACE, true);  // a repeat
  input_.begin_frame();
  // A repeat while the key is held is not a new press.
  EXPECT_FALSE(input_.key_down(Key::SPACE));
  EXPECT_TRUE(input_.key_held(Key::SPACE));
  input_.feed_key(Key::SPACE, false);
  input_.begin_frame();
  EXPECT_TRUE(input_.key_up(Key::SPACE));
  EXPECT_FALSE(input_.key_held(Key::SPACE));
  input_.begin_frame();
  // The release is reported for a single frame.
  EXPECT_FALSE(input_.key_up(Key::SPACE));
}

TEST_F(InputTest, KeyPressedAndReleasedBetweenFramesIsDownThenUp) {
  input_.feed_key(Key::ENTER, true);
  input_.feed_key(Key::ENTER, false);
  input_.begin_frame();
  EXPECT_TRUE(input_.key_down(Key::ENTER));
  // The release was fed before this frame but is held back, so a quick press is not lost.
  EXPECT_FALSE(input_.key_up(Key::ENTER));
  input_.begin_frame();
  EXPECT_TRUE(input_.key_up(Key::ENTER));
}

TEST_F(InputTest, EscapeAndAndroidBackAreTheBackKey) {
  input_.feed_key(Key::ESCAPE, true);
  input_.begin_frame();
  EXPECT_TRUE(input_.back_key_down());
  input_.feed_key(Key::ESCAPE, false);
  // One back key is released and the other pressed before the same frame, so back counts as both
  // up and down in it.
  input_.feed_key(Key::ANDROID_BACK, true);
  input_.begin_frame();
  EXPECT_TRUE(input_.back_key_down());
  EXPECT_TRUE(input_.back_key_up());
  input_.begin_frame();
  EXPECT_FALSE(input_.back_key_down());
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  input_.feed_text("Đi");
  input_.feed_text("ểm");
  input_.begin_frame();
  // Pieces fed before the same frame are joined in order.
  EXPECT_EQ(input_.text_typed(), "Điểm");
  input_.begin_frame();
  EXPECT_EQ(input_.text_typed(), "");
}

/* KEY TOUCHES */

TEST_F(InputTest, ABoundKeyIsATouchAtItsPlaceWhileHeld) {
  Vec2 place{120, 900};
  // The lambda holds the place by reference, so changing the variable later changes where the
  // touch is reported.
  input_.bind_key_touch(Key::D, [&place] { return place; });
  EXPECT_EQ(input_.key_touch_index(Key::D), 0);
  input_.feed_key(Key::D, true);
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 1);
  const engine::Touch& t = input_.touch(0);
  EXPECT_EQ(t.phase, TouchPhase::BEGAN);
  EXPECT_TRUE(t.from_keys);
  EXPECT_EQ(t.id, Input::KEY_TOUCH_ID);
  EXPECT_EQ(t.position, (Vec2{120, 900}));
  EXPECT_TRUE(input_.key_down(Key::D));  // the key itself still counts
  // The place is asked again when the key comes up.
  place = {130, 880};
  input_.feed_key(Key::D, false);
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 1);
  EXPECT_EQ(input_.touch(0).phase, TouchPhase::ENDED);
  EXPECT_EQ(input_.touch(0).position, (Vec2{130, 880}));
  input_.begin_frame();
  EXPECT_EQ(input_.touch_count(), 0);
}

TEST_F(InputTest, EachBoundKeyIsItsOwnFingerAndRebindingKeepsItsId) {
  input_.bind_key_touch(Key::J, [] { return Vec2{10, 10}; });
  input_.bind_key_touch(Key::UP, [] { return Vec2{10, 10}; });
  // Binding J again replaces its place but keeps index 0, so the touch below is at {50, 60}.
  input_.bind_key_touch(Key::J, [] { return Vec2{50, 60}; });
  EXPECT_EQ(input_.key_touch_index(Key::J), 0);
  EXPECT_EQ(input_.key_touch_index(Key::UP), 1);
  input_.feed_key(Key::J, true);
  input_.feed_key(Key::UP, true);
  input_.feed_key(Key::UP, true);  // a repeat makes no second touch
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 2);
  EXPECT_EQ(input_.touch(0).id, Input::KEY_TOUCH_ID);
  EXPECT_EQ(input_.touch(0).position, (Vec2{50, 60}));
  // A key's touch id is KEY_TOUCH_ID plus its binding index, so keys held together stay separate
  // fingers.
  EXPECT_EQ(input_.touch(1).id, Input::KEY_TOUCH_ID + 1);
}

TEST_F(InputTest, UnboundKeysMakeNoTouches) {
  input_.bind_key_touch(Key::D, [] { return Vec2{1, 1}; });
  input_.feed_key(Key::A, true);
  input_.begin_frame();
  EXPECT_EQ(input_.touch_count(), 0);
  EXPECT_EQ(input_.key_touch_index(Key::A), -1);
}

TEST_F(InputTest, UnbindingLiftsHeldKeyFingers) {
  input_.bind_key_touch(Key::F, [] { return Vec2{5, 5}; });
  input_.feed_key(Key::F, true);
  input_.begin_frame();
  // Unbinding while the key is held must end its touch, or a finger would stay down with nothing
  // left to lift it.
  input_.unbind_key_touches();
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 1);
  EXPECT_EQ(input_.touch(0).phase, TouchPhase::ENDED);
  // The key's later release and press make no touch, because the binding is gone.
  input_.feed_key(Key::F, false);
  input_.feed_key(Key::F, true);
  input_.begin_frame();
  EXPECT_EQ(input_.touch_count(), 0);
  EXPECT_EQ(input_.key_touch_index(Key::F), -1);
}

TEST_F(InputTest, ABindingWithoutAPlaceOrKeyIsRefused) {
  engine::LogCapture log;
  input_.bind_key_touch(Key::C, {});
  input_.bind_key_touch(Key::NONE, [] { return Vec2{}; });
  EXPECT_EQ(input_.key_touch_index(Key::C), -1);
  EXPECT_EQ(input_.key_touch_index(Key::NONE), -1);
  // One error for the missing place and one for the missing key.
  EXPECT_EQ(log.count(engine::LogLevel::ERROR, "bind_key_touch"), 2);
}

TEST_F(InputTest, TextCaptureStopsKeyTouchesAndLiftsHeldOnes) {
  input_.bind_key_touch(Key::D, [] { return Vec2{80, 900}; });
  input_.bind_key_touch(Key::F, [] { return Vec2{240, 900}; });
  input_.feed_key(Key::D, true);
  input_.begin_frame();
  input_.set_text_capture(true);
  // F is bound but pressed during text capture, so it adds no touch. The single touch counted
  // below is D's, ending.
  input_.feed_key(Key::F, true);
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 1);
  EXPECT_EQ(input_.touch(0).phase, TouchPhase::ENDED);  // D's finger lifted
  EXPECT_TRUE(input_.key_down(Key::F));                 // the key itself still counts
  input_.begin_frame();
  EXPECT_EQ(input_.touch_count(), 0);
}

}  // namespace
