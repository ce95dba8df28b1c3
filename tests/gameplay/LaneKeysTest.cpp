/*
 * Checks that lane keys turn into touches at their lane's position. Keys are fed to an input of
 * the fixture's own and become touches at begin_frame, so each test feeds first and then begins a
 * frame. Default positions derive from the screen size, which is shared state and is therefore
 * reset before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/screen.h"
#include "gameplay/LaneKeys.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

namespace {

class LaneKeysTest : public ::testing::Test {
 protected:
  LaneKeysTest() {
    engine::Screen::reset();
    lanes_.Bind(input_);
  }
  ~LaneKeysTest() override { engine::Screen::reset(); }

  Input input_;
  LaneKeys lanes_;
};

struct LaneCase {
  Key key;
  int lane;
};

class LaneKeyTest : public LaneKeysTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(LaneKeyTest, LaneKeyIsATouchAtTheLanePosition) {
  const LaneCase& c = GetParam();
  EXPECT_EQ(LaneKeys::LaneOfKey(c.key), c.lane);
  input_.feed_key(c.key, true);
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 1);
  const engine::Touch& t = input_.touch(0);
  EXPECT_EQ(t.phase, TouchPhase::BEGAN);
  EXPECT_TRUE(t.from_keys);
  EXPECT_GE(t.id, Input::KEY_TOUCH_ID);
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

TEST_F(LaneKeysTest, LanePositionsSetByTheGameAreUsed) {
  // Set after the fixture's Bind, and still used by the touches that follow.
  lanes_.SetLaneX(2, 412);
  lanes_.SetLaneY(900);
  input_.feed_key(Key::J, true);
  input_.feed_key(Key::UP, true);  // the same lane from another key: a second finger
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 2);
  EXPECT_EQ(input_.touch(0).position, (Vec2{412, 900}));
  EXPECT_EQ(input_.touch(1).position, (Vec2{412, 900}));
  EXPECT_NE(input_.touch(0).id, input_.touch(1).id);
  // Only lane 2 was given an x, so lane 0 keeps its default of 80, while the y applies to all
  // lanes.
  EXPECT_EQ(lanes_.LanePosition(0), (Vec2{80, 900}));
}

TEST_F(LaneKeysTest, NonLaneKeysMakeNoTouches) {
  input_.feed_key(Key::A, true);
  input_.begin_frame();
  EXPECT_EQ(input_.touch_count(), 0);
  EXPECT_EQ(LaneKeys::LaneOfKey(Key::A), -1);
}

TEST_F(LaneKeysTest, ANextRoundsLanesTakeOverTheSameFingers) {
  // Touch ids come from the key, so binding other lanes must not change them.
  const int id = Input::KEY_TOUCH_ID + input_.key_touch_index(Key::K);
  {
    LaneKeys next;
    next.SetLaneX(3, 600);
    next.SetLaneY(1000);
    // Takes over the input from the fixture's lanes; next is gone by the time the key is fed.
    next.Bind(input_);
  }  // the bindings keep the positions they were given
  input_.feed_key(Key::K, true);
  input_.begin_frame();
  ASSERT_EQ(input_.touch_count(), 1);
  EXPECT_EQ(input_.touch(0).id, id);
  EXPECT_EQ(input_.touch(0).position, (Vec2{600, 1000}));
}

TEST_F(LaneKeysTest, ALaneOutsideTheFourIsRefused) {
  engine::LogCapture log;
  lanes_.SetLaneX(4, 10);
  lanes_.SetLaneX(-1, 10);
  EXPECT_EQ(log.count(engine::LogLevel::ERROR, "is not 0..3"), 2);
  // Neither refused call may spill into a neighbouring lane, so lane 3 is still at its default.
  EXPECT_EQ(lanes_.LanePosition(3), LaneKeys::DefaultLanePosition(3));
}

}  // namespace
