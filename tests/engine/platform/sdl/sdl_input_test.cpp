// SDL events as Input sees them. SDL's headers come through the system path here: the engine
// keeps SDL's include path to itself, and these events are plain structs.
#include "engine/platform/sdl/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

namespace {

// Hand-built SDL_Event structs go through one translator into one Input, and the tests check the
// touches, keys, text and wheel turn that Input then reports. Events are passed straight to the
// translator, so no test here opens a window or uses SDL's event queue. What was fed is checked
// only after a frame has begun, so the usual order is feed, frame, expect. GoogleTest builds a new
// fixture for each test, so touch ids and held keys do not carry over from one test to the next.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The motion's button state stays zero, even for a drag. A test that expects MOVED therefore
// relies on the translator remembering the earlier press.
SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// x and y are fractions of the screen, as SDL reports fingers, not pixels. The default touch
// device only has to differ from SDL_MOUSE_TOUCHID, which marks events made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the scancode is filled in and keysym.sym stays zero, so keys have to be recognised by their
// position, not by the layout's symbol.
SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  void feed(const SDL_Event& e) { translator_.handle_event(e, input_, screen_); }
  void frame() { input_.begin_frame(); }

  Input input_;
  engine::SdlInput translator_;
  // Width and height differ, so swapped axes would show: (0.25, 0.5) must become (100, 400).
  engine::Vec2 screen_{400, 800};
};

TEST_F(SdlInputTest, LeftMouseButtonIsTouchZero) {
  feed(mouse_motion(10, 10));  // moving without a button makes no touch
  frame();
  EXPECT_EQ(input_.touch_count(), 0);

  feed(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200));
  frame();
  ASSERT_EQ(input_.touch_count(), 1);
  EXPECT_EQ(input_.touch(0).id, 0);
  EXPECT_EQ(input_.touch(0).phase, TouchPhase::BEGAN);
  EXPECT_EQ(input_.touch(0).position, engine::Vec2(100, 200));

  feed(mouse_motion(120, 210));
  frame();
  EXPECT_EQ(input_.touch(0).phase, TouchPhase::MOVED);
  EXPECT_EQ(input_.touch(0).position, engine::Vec2(120, 210));

  feed(mouse_button(SDL_MOUSEBUTTONUP, 130, 220));
  frame();
  EXPECT_EQ(input_.touch(0).phase, TouchPhase::ENDED);
  // An ended touch is reported for one frame and is gone in the next.
  frame();
  EXPECT_EQ(input_.touch_count(), 0);
}

TEST_F(SdlInputTest, OtherButtonsAndMadeUpEventsMakeNoTouch) {
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
  // SDL's mouse copy of a finger, and its finger copy of the mouse: each press counts once.
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  feed(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  frame();
  EXPECT_EQ(input_.touch_count(), 0);
}

TEST_F(SdlInputTest, FingersAreScaledToTheScreenAndGetSmallIds) {
  feed(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  feed(finger(SDL_FINGERDOWN, 42, 0.75f, 1.0f));
  frame();
  ASSERT_EQ(input_.touch_count(), 2);
  // Finger ids start at 1 because 0 is the mouse's. They follow the order of landing, so 9001
  // becomes 1 and 42 becomes 2.
  const engine::Touch* a = input_.find_touch(1);
  const engine::Touch* b = input_.find_touch(2);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->position, engine::Vec2(100, 400));
  EXPECT_EQ(b->position, engine::Vec2(300, 800));

  // The first finger lifts; the next one to land takes the freed id, not a third.
  feed(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
  // This frame takes in the lift before the next finger lands, so id 1 is free again by then.
  frame();
  feed(finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
  frame();
  const engine::Touch* c = input_.find_touch(1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->phase, TouchPhase::BEGAN);
  EXPECT_EQ(c->position, engine::Vec2(40, 80));
}

TEST_F(SdlInputTest, FingerMotionForAnUnknownFingerIsIgnored) {
  feed(finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));
  feed(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  frame();
  EXPECT_EQ(input_.touch_count(), 0);
}

// Keypad enter shares Key::ENTER, and F5 stands for a key with no mapping, which must give
// Key::NONE.
TEST_F(SdlInputTest, KeysByPositionWithoutRepeats) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_D, Key::D},
      {SDL_SCANCODE_K, Key::K},
      {SDL_SCANCODE_0, Key::NUM_0},
      {SDL_SCANCODE_9, Key::NUM_9},
      {SDL_SCANCODE_ESCAPE, Key::ESCAPE},
      {SDL_SCANCODE_AC_BACK, Key::ANDROID_BACK},
      {SDL_SCANCODE_KP_ENTER, Key::ENTER},
      {SDL_SCANCODE_F5, Key::NONE},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::SdlInput::key_of(c.code), c.key) << SDL_GetScancodeName(c.code);

  feed(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  frame();
  EXPECT_TRUE(input_.back_key_down());
  feed(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true));  // held: the repeat is not a new press
  frame();
  EXPECT_FALSE(input_.key_down(Key::ESCAPE));
  EXPECT_TRUE(input_.key_held(Key::ESCAPE));
  feed(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  frame();
  EXPECT_TRUE(input_.key_up(Key::ESCAPE));
}

TEST_F(SdlInputTest, TypedTextIsPassedOn) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The text array has a fixed size, so the copy is bounded and terminated. The letter takes two
  // bytes in UTF-8, and both must arrive.
  SDL_strlcpy(e.text.text, "ơ", sizeof e.text.text);
  feed(e);
  frame();
  EXPECT_EQ(input_.text_typed(), "ơ");
}

TEST_F(SdlInputTest, LosingTheFocusCancelsTouchesAndReleasesKeys) {
  feed(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10));
  feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  feed(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  // Touches and key must be down in a begun frame first, so that cancel_all has something to
  // cancel.
  frame();
  translator_.cancel_all(input_);
  frame();
  ASSERT_EQ(input_.touch_count(), 2);
  for (const engine::Touch& t : input_.touches()) EXPECT_EQ(t.phase, TouchPhase::CANCELLED) << "touch " << t.id;
  EXPECT_TRUE(input_.key_up(Key::SPACE));
  // The mouse's release after the window comes back belongs to no touch.
  feed(mouse_button(SDL_MOUSEBUTTONUP, 10, 10));
  frame();
  frame();
  EXPECT_EQ(input_.touch_count(), 0);
}

}  // namespace

namespace {

// The wheel events carry no position here, so the pointer's place must come from the motion fed
// before them.
TEST_F(SdlInputTest, TheWheelTurnsAtThePointerAndFlippedWheelsAreTurnedBack) {
  feed(mouse_motion(30, 40));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  feed(wheel);
  // A flipped wheel reports the opposite sign, so 1 counts as -1. Added to the -2 from the same
  // frame, that makes -3.
  wheel.wheel.y = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  feed(wheel);
  input_.begin_frame();
  EXPECT_FLOAT_EQ(input_.wheel_delta(), -3);
  ASSERT_TRUE(input_.pointer_position());
  EXPECT_FLOAT_EQ(input_.pointer_position()->x, 30);
  EXPECT_EQ(input_.touch_count(), 0) << "the wheel makes no touch";
  // The wheel delta belongs to one frame, and with no new wheel event it goes back to 0.
  input_.begin_frame();
  EXPECT_FLOAT_EQ(input_.wheel_delta(), 0);
}

}  // namespace
