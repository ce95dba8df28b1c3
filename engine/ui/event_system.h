#pragma once
// EventSystem: routes this frame's touches to the user-interface controls (see PointerTarget).
//
// install_ui() makes one per engine and runs it in the frame's input step, right after Input has
// advanced. Hit-testing goes top-most first (reverse drawing order), honouring raycast_target,
// RectMask clipping and CanvasGroup blocks_raycasts / interactable. Touches made by bound keys
// (Input::bind_key_touch) are for the game only and never reach the controls.
//
// Switched off, it cancels the presses in progress (pointer up, no click), drops the focus and
// ignores touches; a touch that began while it was off is ignored to its end even if it is
// switched back on meanwhile.
#include <optional>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_target.h"

namespace engine {

class Engine;
class Input;
class Graphic;

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The running engine's event system, or nullptr before install_ui().
  static EventSystem* current();

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);

  float drag_threshold = 10;  ///< pixels a touch must move before it becomes a drag

  /* QUERIES */
  // The top-most raycast target under a screen point, or nullptr.
  Graphic* raycast(Vec2 screen) const;
  // The target that would get a touch at that point, or nullptr.
  PointerTarget* target_at(Vec2 screen) const;
  // True while the touch is pressing some control (it began over a raycast target).
  bool is_touch_over_ui(int touch_id) const;

  /* FOCUS (text input) */
  PointerTarget* focused() const;
  void set_focus(PointerTarget* target);  ///< nullptr: nobody; the previous one gets on_focus_lost

  // One frame of routing from `input` (the frame calls this; tests may too).
  void process(const Input& input);

 private:
  friend void install_ui(Engine& engine);
  struct Pointer {
    bool ignored = false;  ///< began while off, or on nothing we route
    bool over_ui = false;
    Handle<PointerTarget> pressed;
    Handle<PointerTarget> dragged;
    Handle<PointerTarget> drag_candidate;
    bool dragging = false;
    bool click_allowed = true;
    Vec2 press_position;
    Vec2 last_position;
  };
  void cancel_all();
  std::unordered_map<int, Pointer> pointers_;
  Handle<PointerTarget> focused_;
  bool enabled_ = true;
  EventSystem* previous_current_ = nullptr;
};

// Adds Input and the EventSystem to `engine`'s frame (their lifetime is the engine's) and resets
// Screen to its defaults. Each input step: refresh root canvases, advance Input, route touches.
// Call once per engine, before the first frame and before setting the real Screen size; a second
// call is refused with a logged error.
void install_ui(Engine& engine);

}  // namespace engine
