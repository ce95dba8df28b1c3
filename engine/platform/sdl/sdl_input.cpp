/*
 * Translates SDL events, one per call, into Input's touch, pointer, wheel, key and text feeds.
 * Between calls it remembers the mouse button, the landed fingers and the held keys, so that moves
 * and ends are matched to a press seen earlier. fingers_ and finger_positions_ gain and lose
 * entries together, which keeps id lookup and id reuse in step. cancel_all closes whatever that
 * state still shows as open, then resets it, keeping only the last mouse position.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <SDL.h>

namespace engine {

Key SdlInput::key_of(int scancode) {
  const auto code = static_cast<SDL_Scancode>(scancode);
  // Mapping by offset relies on Key's letters, and NUM_1 to NUM_9 below, being consecutive:
  // scancode C is two past A, so it gives Key::A + 2.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  // SDL orders the digit row 1..9 then 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::NUM_1) + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::NUM_0;
    case SDL_SCANCODE_LEFT:
      return Key::LEFT;
    case SDL_SCANCODE_RIGHT:
      return Key::RIGHT;
    case SDL_SCANCODE_UP:
      return Key::UP;
    case SDL_SCANCODE_DOWN:
      return Key::DOWN;
    case SDL_SCANCODE_ESCAPE:
      return Key::ESCAPE;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::ENTER;
    case SDL_SCANCODE_BACKSPACE:
      return Key::BACKSPACE;
    case SDL_SCANCODE_DELETE:
      return Key::DELETE;
    case SDL_SCANCODE_TAB:
      return Key::TAB;
    case SDL_SCANCODE_SPACE:
      return Key::SPACE;
    case SDL_SCANCODE_HOME:
      return Key::HOME;
    case SDL_SCANCODE_END:
      return Key::END;
    case SDL_SCANCODE_AC_BACK:
      return Key::ANDROID_BACK;
    default:
      return Key::NONE;
  }
}

// Returns -1 for an unknown finger unless create is set. A new id is recorded here in fingers_
// only; the caller must store its position at once, because the search for a free id looks in
// finger_positions_. With ids 1 and 3 held, the next finger gets 2.
int SdlInput::finger_touch_id(int64_t finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest id no finger holds: ids stay small however many fingers come and go.
  int id = 1;
  while (finger_positions_.count(id)) ++id;
  fingers_[finger] = id;
  return id;
}

bool SdlInput::handle_event(const SDL_Event& e, Input& input, Vec2 screen_size) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      // A second press without a release must not begin touch 0 twice.
      if (mouse_down_) return true;
      mouse_down_ = true;
      mouse_position_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      input.feed_touch(0, TouchPhase::BEGAN, mouse_position_);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Tracked even with no button down, since wheel events are fed at this position.
      mouse_position_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      input.feed_pointer(mouse_position_);
      if (mouse_down_) input.feed_touch(0, TouchPhase::MOVED, mouse_position_);
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float turns = static_cast<float>(e.wheel.y);
      // A flipped wheel reports the opposite sign, so y = -1 is fed as +1.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turns = -turns;
      if (turns != 0) input.feed_wheel(turns, mouse_position_);
      return true;
    }
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      // Also drops the release that follows cancel_all, so a cancelled touch is not ended as well.
      if (!mouse_down_) return true;
      mouse_down_ = false;
      mouse_position_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      input.feed_touch(0, TouchPhase::ENDED, mouse_position_);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // For example, x = 0.5 on a screen 1080 wide becomes 540.
      const Vec2 pos{e.tfinger.x * screen_size.x, e.tfinger.y * screen_size.y};
      if (e.type == SDL_FINGERDOWN) {
        if (finger_touch_id(e.tfinger.fingerId, false) >= 0) return true;  // a repeated down
        const int id = finger_touch_id(e.tfinger.fingerId, true);
        finger_positions_[id] = pos;
        input.feed_touch(id, TouchPhase::BEGAN, pos);
        return true;
      }
      const int id = finger_touch_id(e.tfinger.fingerId, false);
      // The same holds after cancel_all: a finger still resting on the screen is ignored until it
      // lands again.
      if (id < 0) return true;  // a finger that landed before we were listening
      finger_positions_[id] = pos;
      if (e.type == SDL_FINGERMOTION) {
        input.feed_touch(id, TouchPhase::MOVED, pos);
      } else {
        input.feed_touch(id, TouchPhase::ENDED, pos);
        // Erasing both entries frees the id for the next finger.
        fingers_.erase(e.tfinger.fingerId);
        finger_positions_.erase(id);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      const Key key = key_of(e.key.keysym.scancode);
      if (key == Key::NONE) return true;
      const bool down = e.type == SDL_KEYDOWN;
      if (down) held_keys_.insert(key);
      else held_keys_.erase(key);
      input.feed_key(key, down);
      return true;
    }
    case SDL_TEXTINPUT:
      // Typed text arrives separately from key events, so one press can feed both a key and its
      // text.
      input.feed_text(e.text.text);
      return true;
    default:
      return false;
  }
}

void SdlInput::cancel_all(Input& input) {
  if (mouse_down_) {
    input.feed_touch(0, TouchPhase::CANCELLED, mouse_position_);
    mouse_down_ = false;
  }
  for (const auto& [id, pos] : finger_positions_) input.feed_touch(id, TouchPhase::CANCELLED, pos);
  fingers_.clear();
  finger_positions_.clear();
  // Keys released while another window had the focus never send their key-up to us.
  for (Key key : held_keys_) input.feed_key(key, false);
  // Without this, a second cancel_all would feed the same releases again.
  held_keys_.clear();
}

}  // namespace engine
