#include "engine/input/input.h"

#include <gtest/gtest.h>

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
  InputTest() { engine::Screen::reset(); }
  ~InputTest() override { engine::Screen::reset(); }

  // The phase of touch `id` after each frame of the script (-1: no such touch that frame).
  std::vector<int> phases(const engine::InputScript& script, int id, int frames) {
    std::vector<int> out;
    for (int f = 0; f < frames; ++f) {
      script.feed_frame(input_, f);
      input_.begin_frame();
      const engine::Touch* t = input_.find_touch(id);
      out.push_back(t ? static_cast<int>(t->phase) : -1);
    }
    return out;
  }

  Input input_;
};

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
  EXPECT_EQ(t.delta, (Vec2{8, 10}));
  EXPECT_EQ(t.start_position, (Vec2{10, 10}));
}

TEST_F(InputTest, TapWithinOneFrameIsBeganThenEnded) {
  engine::InputScript s;
  s.touch(0, TouchPhase::BEGAN, {5, 5}).touch(0, TouchPhase::ENDED, {5, 5});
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
  EXPECT_FALSE(input_.key_down(Key::SPACE));
  EXPECT_TRUE(input_.key_held(Key::SPACE));
  input_.feed_key(Key::SPACE, false);
  input_.begin_frame();
  EXPECT_TRUE(input_.key_up(Key::SPACE));
  EXPECT_FALSE(input_.key_held(Key::SPACE));
  input_.begin_frame();
  EXPECT_FALSE(input_.key_up(Key::SPACE));
}

TEST_F(InputTest, KeyPressedAndReleasedBetweenFramesIsDownThenUp) {
  input_.feed_key(Key::ENTER, true);
  input_.feed_key(Key::ENTER, false);
  input_.begin_frame();
  EXPECT_TRUE(input_.key_down(Key::ENTER));
  EXPECT_FALSE(input_.key_up(Key::ENTER));
  input_.begin_frame();
  EXPECT_TRUE(input_.key_up(Key::ENTER));
}

TEST_F(InputTest, EscapeAndAndroidBackAreTheBackKey) {
  input_.feed_key(Key::ESCAPE, true);
  input_.begin_frame();
  EXPECT_TRUE(input_.back_key_down());
  input_.feed_key(Key::ESCAPE, false);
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
  EXPECT_EQ(input_.text_typed(), "Điểm");
  input_.begin_frame();
  EXPECT_EQ(input_.text_typed(), "");
}

struct LaneCase {
  Key key;
  int lane;
};

class LaneKeyTest : public InputTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(LaneKeyTest, LaneKeyIsATouchAtTheLanePosition) {
  const LaneCase& c = GetParam();
  EXPECT_EQ(Input::lane_of_key(c.key), c.lane);
  input_.feed_key(c.key, true);
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 1);
  const engine::Touch& t = input_.touch(0);
  EXPECT_EQ(t.phase, TouchPhase::BEGAN);
  EXPECT_TRUE(t.from_keys);
  EXPECT_GE(t.id, Input::LANE_TOUCH_ID);
  // Default: the middle of the lane's quarter column, at 85% of the height.
  EXPECT_FLOAT_EQ(t.position.x, 640.0f * (c.lane + 0.5f) / 4);
  EXPECT_FLOAT_EQ(t.position.y, 1138.0f * 0.85f);
  input_.feed_key(c.key, false);
  input_.begin_frame();
  EXPECT_EQ(input_.touch(0).phase, TouchPhase::ENDED);
}

INSTANTIATE_TEST_SUITE_P(Keys, LaneKeyTest,
                         ::testing::Values(LaneCase{Key::D, 0}, LaneCase{Key::F, 1}, LaneCase{Key::J, 2},
                                           LaneCase{Key::K, 3}, LaneCase{Key::LEFT, 0}, LaneCase{Key::DOWN, 1},
                                           LaneCase{Key::UP, 2}, LaneCase{Key::RIGHT, 3}));

TEST_F(InputTest, LanePositionsSetByTheGameAreUsed) {
  input_.set_lane_x(2, 412);
  input_.set_lane_y(900);
  input_.feed_key(Key::J, true);
  input_.feed_key(Key::UP, true);  // the same lane from another key: a second finger
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 2);
  EXPECT_EQ(input_.touch(0).position, (Vec2{412, 900}));
  EXPECT_EQ(input_.touch(1).position, (Vec2{412, 900}));
  EXPECT_NE(input_.touch(0).id, input_.touch(1).id);
  EXPECT_EQ(input_.lane_position(0), (Vec2{80, 900}));
}

TEST_F(InputTest, NonLaneKeysMakeNoTouches) {
  input_.feed_key(Key::A, true);
  input_.begin_frame();
  EXPECT_EQ(input_.touch_count(), 0);
  EXPECT_EQ(Input::lane_of_key(Key::A), -1);
}

TEST_F(InputTest, TextCaptureStopsLaneTouchesAndLiftsHeldOnes) {
  input_.feed_key(Key::D, true);
  input_.begin_frame();
  input_.set_text_capture(true);
  input_.feed_key(Key::F, true);
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 1);
  EXPECT_EQ(input_.touch(0).phase, TouchPhase::ENDED);  // D's finger lifted
  EXPECT_TRUE(input_.key_down(Key::F));                 // the key itself still counts
  input_.begin_frame();
  EXPECT_EQ(input_.touch_count(), 0);
}

}  // namespace
