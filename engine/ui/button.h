#pragma once
// Button: raises on_click when a touch begins and ends over it (see PointerTarget).
// A non-interactable button swallows touches without clicking.
#include "engine/core/object.h"
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_target.h"

namespace engine {

class Button : public PointerTarget {
 public:
  Listeners<> on_click;
  // Clicks from code (tests, keyboard shortcuts); does nothing when not interactable.
  void click();

 protected:
  void on_pointer_click(const PointerEvent& event) override;
};

// Toggle: a click flips is_on. `checkmark` (optional) is shown while on.
class Toggle : public PointerTarget {
 public:
  Handle<Node> checkmark;  ///< weak: a child shown only while on
  Listeners<bool> on_value_changed;

  bool is_on() const { return is_on_; }
  // Raises on_value_changed only when the value changes.
  void set_is_on(bool on);
  void set_is_on_without_notify(bool on);

 protected:
  void on_create() override;
  void on_pointer_click(const PointerEvent& event) override;

 private:
  void show();
  bool is_on_ = true;
};

}  // namespace engine
