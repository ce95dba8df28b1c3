#pragma once
// PointerTarget: the base of components that react to touches (buttons, sliders, areas).
//
// A touch reaches a target like this: the event system finds the top-most Graphic with
// raycast_target under the touch; the first enabled PointerTarget on that graphic's node or
// above it gets the touch. If that target is not interactable (its flag, or a CanvasGroup above
// with interactable false) the touch stops there and nothing is called.
//
// Callbacks for one touch, in order:
//   on_pointer_down   the touch began over the target
//   on_begin_drag / on_drag / on_end_drag   the touch moved past the drag threshold, sent to the
//                     first target from the hit upwards whose wants_drag() is true; if that is not
//                     the pressed target, the press is cancelled (up without click)
//   on_pointer_up     the touch ended or was cancelled (wherever it is then)
//   on_pointer_click  after up, when the touch ended over the same target it began on
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/listeners.h"

namespace engine {

struct PointerEvent {
  int touch_id = 0;
  Vec2 position;        ///< screen pixels, y down
  Vec2 delta;           ///< movement since the last event of this touch, pixels
  Vec2 press_position;  ///< where the touch began
};

class PointerTarget : public Component {
 public:
  bool interactable = true;
  // What a script or a screen reader calls the control while it shows no words of its own
  // ("Back", "Next week"); a label on it or below it, when it says something, comes first.
  std::string accessible_name;

  // Its own flag, enabled, on an active node, and no CanvasGroup above says otherwise.
  bool is_interactable() const;
  // True for targets that take drags (scroll views, sliders).
  virtual bool wants_drag() const { return false; }

 protected:
  friend class EventSystem;
  virtual void on_pointer_down(const PointerEvent& /*event*/) {}
  virtual void on_pointer_up(const PointerEvent& /*event*/) {}
  virtual void on_pointer_click(const PointerEvent& /*event*/) {}
  virtual void on_begin_drag(const PointerEvent& /*event*/) {}
  virtual void on_drag(const PointerEvent& /*event*/) {}
  virtual void on_end_drag(const PointerEvent& /*event*/) {}
  // The mouse wheel turned over this target (sent to drag targets, as drags are): turns as
  // Input::wheel_delta() gives them.
  virtual void on_scroll(float /*turns*/) {}
  // The event system's focus moved away from this target (a press elsewhere, or it was switched off).
  virtual void on_focus_lost() {}
};

// PointerArea: raises listeners for press and release on a hit area that is not a button (it
// needs a Graphic with raycast_target on its node or below, e.g. a transparent Image).
class PointerArea : public PointerTarget {
 public:
  Listeners<const PointerEvent&> on_down;
  Listeners<const PointerEvent&> on_up;
  Listeners<const PointerEvent&> on_click;

 protected:
  void on_pointer_down(const PointerEvent& e) override { on_down.invoke(e); }
  void on_pointer_up(const PointerEvent& e) override { on_up.invoke(e); }
  void on_pointer_click(const PointerEvent& e) override { on_click.invoke(e); }
};

}  // namespace engine
