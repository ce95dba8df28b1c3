#pragma once
// TextInput: a one-line editable text. A press on it takes the focus; a press anywhere else
// (or switching the event system off) drops it.
//
// While focused it takes Input's typed text at the caret, Backspace and Delete remove a code
// point, Left / Right / Home / End move the caret, Enter submits (and drops the focus). While
// focused, Input's text capture is on, so letter keys make no key touches.
//
// FOR THE RENDERER: nothing to read; the shown Text is a separate component (`text_component`),
// and build_draw_list() adds the caret as a thin plain quad while focused.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_target.h"

namespace engine {

class Text;
class Node;

class TextInput : public PointerTarget {
 public:
  Handle<Text> text_component;  ///< weak: shows the text (set to plain, non-rich text by the input)
  Handle<Node> placeholder;     ///< weak: shown only while the text is empty
  size_t character_limit = 0;   ///< code points; 0: no limit
  Listeners<const std::string&> on_value_changed;
  Listeners<const std::string&> on_submit;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit); caret to the end; notifies when it changed.
  void set_text(std::string text);
  size_t caret() const { return caret_; }  ///< byte offset, on a code point boundary
  void set_caret(size_t byte_offset);
  bool is_focused() const { return focused_; }
  void focus();
  void unfocus();
  // While focused: true for the first half of every second of real time since the focus came.
  bool caret_visible() const;

 protected:
  void on_create() override;
  void on_update() override;
  void on_disable() override;
  void on_pointer_down(const PointerEvent& event) override;
  void on_focus_lost() override;

 private:
  void show();
  void edit(std::string text, size_t caret);
  std::string text_;
  size_t caret_ = 0;
  bool focused_ = false;
  float focus_time_ = 0;
};

}  // namespace engine
