/*
 * Passes clicks on to listeners; EventSystem::process has already checked is_interactable() when
 * it calls on_pointer_click.
 */
#include "engine/ui/button.h"

#include "engine/scene/node.h"

namespace engine {

void Button::click() {
  if (is_interactable()) on_click.invoke();
}

void Button::on_pointer_click(const PointerEvent& /*event*/) { on_click.invoke(); }

void Toggle::set_is_on(bool on) {
  if (on == is_on_) return;
  // Stored before the listeners run, so one that reads is_on() or sets the same value again
  // recurses no further.
  is_on_ = on;
  show();
  on_value_changed.invoke(is_on_);
}

void Toggle::set_is_on_without_notify(bool on) {
  is_on_ = on;
  show();
}

void Toggle::on_create() { show(); }

void Toggle::on_pointer_click(const PointerEvent& /*event*/) { set_is_on(!is_on_); }

void Toggle::show() {
  if (Node* mark = checkmark.get()) mark->set_active(is_on_);
}

}  // namespace engine
