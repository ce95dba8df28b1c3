#pragma once
// Input: this frame's touches, keys and typed text.
//
// FOR THE BACKEND (SDL event translation): feed events as they arrive, during poll_events:
//   mouse left button down / motion while held / up  -> feed_touch(0, BEGAN / MOVED / ENDED, pos)
//   finger down / motion / up                        -> feed_touch(id >= 1, ...) (map SDL finger
//                                                       ids to small ints; CANCELLED if lost)
//   key down / up (not repeats)                      -> feed_key(Key::..., true / false)
//   text input                                       -> feed_text(utf8)
// Positions are screen pixels, y down, origin top-left. Use Input::current() (made by
// install_ui(), engine/ui/event_system.h).
//
// Each frame's input step calls begin_frame(), which applies what was fed since the last one:
//  - a touch is BEGAN on its first frame, then MOVED when its position changed or STATIONARY,
//    then ENDED or CANCELLED for one frame, after which it is gone. A touch that begins and
//    ends between two frames is still BEGAN on one frame and ENDED on the next.
//  - key_down / key_up are true on the one frame the key went down / up; a key pressed and
//    released between two frames is down on one frame and up on the next.
//  - text_typed() holds the text fed since the last frame.
// Key touches: a key the game binds with bind_key_touch() is also a finger. While it is held
// there is a touch with id KEY_TOUCH_ID + the binding's index, at the place the binding names,
// unless text capture is on (a text field is focused). Key touches are marked from_keys; the
// event system ignores them.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/* KEYS */
enum class Key {
  NONE,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  NUM_0,
  NUM_1,
  NUM_2,
  NUM_3,
  NUM_4,
  NUM_5,
  NUM_6,
  NUM_7,
  NUM_8,
  NUM_9,
  LEFT,
  RIGHT,
  UP,
  DOWN,
  ESCAPE,
  ENTER,
  BACKSPACE,
  DELETE,
  TAB,
  SPACE,
  HOME,
  END,
  ANDROID_BACK,  ///< the phone's back button
  COUNT,
};

/* TOUCHES */
enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELLED };

struct Touch {
  int id = 0;  ///< 0 is the mouse; stays the same for the touch's whole life
  TouchPhase phase = TouchPhase::BEGAN;
  Vec2 position;           ///< screen pixels, y down
  Vec2 delta;              ///< since the last frame
  Vec2 start_position;     ///< where it began
  bool from_keys = false;  ///< made by a bound key (bind_key_touch)
};

class Input {
 public:
  static constexpr int KEY_TOUCH_ID = 1000;  ///< key touches use ids from here up, one per bound key

  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The running engine's input, or nullptr before install_ui().
  static Input* current();

  /* TOUCHES (this frame) */
  int touch_count() const { return static_cast<int>(touches_.size()); }
  // The touch at index 0..touch_count()-1 (first-began first); an out-of-range index reads a
  // default touch and logs an error.
  const Touch& touch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // The touch with this id, or nullptr.
  const Touch* find_touch(int id) const;

  /* KEYS (this frame) */
  bool key_down(Key key) const;
  bool key_held(Key key) const;
  bool key_up(Key key) const;
  // Escape or the Android back key went down this frame.
  bool back_key_down() const { return key_down(Key::ESCAPE) || key_down(Key::ANDROID_BACK); }
  bool back_key_up() const { return key_up(Key::ESCAPE) || key_up(Key::ANDROID_BACK); }
  // Marks this frame's back-key press as handled: back_key_down() (and key_down of Escape and
  // the Android back key) read false for the rest of the frame, so one press acts once.
  void consume_back_key();
  const std::string& text_typed() const { return text_; }

  /* WHEEL AND POINTER (desktop mice) */
  // Wheel turns this frame: positive away from the player (towards the top of a list).
  float wheel_delta() const { return wheel_; }
  // Where the mouse pointer is, pressed or not (screen pixels); nothing until it has moved.
  std::optional<Vec2> pointer_position() const { return pointer_; }

  /* KEY TOUCHES */
  // Where a key's finger lands, in screen pixels; asked when the key goes down and when it comes up.
  using TouchPlace = std::function<Vec2()>;
  // Makes `key` a finger at `where` (see above). Binding a bound key again replaces its place
  // and keeps its index (and its touch id). No key or no place: refused, logged.
  void bind_key_touch(Key key, TouchPlace where);
  // Forgets every binding; the fingers of held keys are lifted first.
  void unbind_key_touches();
  // The binding index of `key` (its touch id less KEY_TOUCH_ID), or -1 when it is not bound.
  int key_touch_index(Key key) const;
  // While on (a text field has the focus), bound keys make no touches and held ones are lifted.
  void set_text_capture(bool on);
  bool text_capture() const { return text_capture_; }

  /* FEEDING (backend and tests; applied at the next begin_frame) */
  void feed_touch(int id, TouchPhase phase, Vec2 position);
  void feed_key(Key key, bool down);
  void feed_text(std::string_view utf8);
  void feed_wheel(float turns, Vec2 position);
  void feed_pointer(Vec2 position);

  // Applies what was fed since the last call: the frame's input step.
  void begin_frame();
  // Forgets every touch, key and queued event (focus lost, tests).
  void clear();

 private:
  struct Event {
    enum class Kind { TOUCH, KEY } kind = Kind::TOUCH;
    int id = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    Vec2 position;
    Key key = Key::NONE;
    bool down = false;
    bool from_keys = false;
  };
  struct KeyTouch {
    Key key = Key::NONE;
    TouchPlace where;
    bool held = false;
  };
  void apply_touch(const Event& e);
  void feed_key_touch(Key key, bool down);

  std::vector<Touch> touches_;
  std::vector<Event> queue_;
  std::string text_;
  std::string pending_text_;
  float wheel_ = 0, pending_wheel_ = 0;
  std::optional<Vec2> pointer_, pending_pointer_;
  static constexpr size_t KEY_COUNT = static_cast<size_t>(Key::COUNT);
  std::array<bool, KEY_COUNT> held_{};
  std::array<bool, KEY_COUNT> down_{};
  std::array<bool, KEY_COUNT> up_{};
  std::vector<KeyTouch> key_touches_;  ///< in binding order: the index picks the touch id
  bool text_capture_ = false;
  Input* previous_current_ = nullptr;
};

}  // namespace engine
