#pragma once
// SdlInput turns SDL's mouse, finger, key and text events into Input's feed calls.
//
// The left mouse button is touch 0. Fingers get ids from 1 up, the smallest free one when a
// finger lands, and keep it until they lift; their positions come normalised from SDL and are
// scaled to the screen size given. Mouse events that SDL makes up from fingers (and finger
// events made up from the mouse) are skipped so one press is never two touches. Keys are read
// by their physical position, so keys bound as touches stay under the same fingers on any layout;
// repeats are skipped. Everything else is ignored.
#include <cstdint>
#include <map>
#include <set>

#include "engine/core/math.h"
#include "engine/input/input.h"

// SDL's event type, declared here so this header needs no SDL include path (tests build events).
union SDL_Event;

namespace engine {

class SdlInput {
 public:
  // Feeds `input` for one SDL event; `screen_size` is the drawable size in pixels.
  // True when the event was an input event (consumed), false for anything else.
  bool handle_event(const SDL_Event& event, Input& input, Vec2 screen_size);
  // Ends every touch in progress as CANCELLED and releases held keys (the window lost the focus).
  void cancel_all(Input& input);

  // The engine's key for a physical key (an SDL_Scancode), or Key::NONE for keys the game does not use.
  static Key key_of(int scancode);

 private:
  int finger_touch_id(int64_t finger, bool create);

  bool mouse_down_ = false;
  Vec2 mouse_position_;
  std::map<int64_t, int> fingers_;        ///< SDL finger id -> touch id (1..)
  std::map<int, Vec2> finger_positions_;  ///< touch id -> last position
  std::set<Key> held_keys_;
};

}  // namespace engine
