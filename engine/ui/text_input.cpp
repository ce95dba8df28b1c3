/*
 * Edits one line of UTF-8 text from typed characters and keys while focused, and mirrors it into a
 * separate label and placeholder. Text changes go through edit(), which stores text and caret,
 * refreshes the display and then notifies listeners. Focus is shared with the EventSystem: focus()
 * claims it there, and giving it up ends in on_focus_lost(), which clears the flag and stops text
 * capture.
 */
#include "engine/ui/text_input.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Cuts `text` to `limit` code points (0: no limit), never inside a code point.
std::string cut_to_limit(std::string text, size_t limit) {
  if (limit == 0) return text;
  size_t offset = 0;
  // Whole code points are stepped over, so a limit of 2 on "aéb" keeps three bytes, "aé".
  for (size_t n = 0; n < limit && offset < text.size(); ++n) offset = utf8_next(text, offset);
  text.resize(offset);
  return text;
}

// Typed text without control characters (a pasted line break or tab does not belong in one line).
std::string printable(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes of multi-byte characters are 0x80 or above, so they pass.
    if (u < 0x20 || u == 0x7F) continue;
    out += c;
  }
  return out;
}

float real_time() {
  Engine* e = Engine::current();
  return e ? e->clock().unscaled_time() : 0.0f;
}

}  // namespace

void TextInput::set_text(std::string text) {
  text = cut_to_limit(std::move(text), character_limit);
  // Read before the move: within one call, the argument order could leave `text` already emptied.
  const size_t end = text.size();
  edit(std::move(text), end);
}

void TextInput::set_caret(size_t byte_offset) {
  // Snap to the start of the code point that holds the offset.
  byte_offset = std::min(byte_offset, text_.size());
  // In "é", offset 1 moves back to 0. The end of the text is a valid caret position and has no
  // byte to test.
  while (byte_offset > 0 && byte_offset < text_.size() &&
         (static_cast<unsigned char>(text_[byte_offset]) & 0xC0) == 0x80)
    --byte_offset;
  caret_ = byte_offset;
}

void TextInput::focus() {
  if (!can_run_routines()) return;
  if (EventSystem* es = EventSystem::current()) es->set_focus(this);
  if (focused_) return;
  focused_ = true;
  focus_time_ = real_time();
  caret_ = text_.size();
  // Capture is turned on after set_focus(), since a field that loses the focus during that call
  // turns capture off.
  if (Input* in = Input::current()) in->set_text_capture(true);
  show();
}

void TextInput::unfocus() {
  if (!focused_) return;
  EventSystem* es = EventSystem::current();
  if (es && es->focused() == this) es->set_focus(nullptr);  // comes back through on_focus_lost
  else on_focus_lost();
}

bool TextInput::caret_visible() const {
  if (!focused_) return false;
  const float since = real_time() - focus_time_;
  // The fraction of the current second decides: 2.3 s after the focus the caret shows, at 2.7 s it
  // does not.
  return since - std::floor(since) < 0.5f;
}

void TextInput::on_create() { show(); }

void TextInput::on_disable() { unfocus(); }

void TextInput::on_pointer_down(const PointerEvent& /*event*/) { focus(); }

void TextInput::on_focus_lost() {
  // A repeated notice must not switch off capture that another field may have turned on since.
  if (!focused_) return;
  focused_ = false;
  if (Input* in = Input::current()) in->set_text_capture(false);
  show();
}

void TextInput::on_update() {
  if (!focused_) return;
  const Input* in = Input::current();
  if (!in) return;
  // The keys act on copies, so one frame's typing and key presses reach edit() as a single change
  // with at most one notice.
  std::string text = text_;
  size_t caret = caret_;
  if (const std::string typed = printable(in->text_typed()); !typed.empty()) {
    std::string inserted = typed;
    if (character_limit > 0) {
      const size_t used = utf8_length(text);
      // With a limit of 10 and 8 used, typing "abc" inserts "ab". A full field needs its own case,
      // because a remaining count of 0 would mean "no limit" to cut_to_limit.
      inserted = used < character_limit ? cut_to_limit(inserted, character_limit - used) : std::string();
    }
    text.insert(caret, inserted);
    caret += inserted.size();
  }
  if (in->key_down(Key::BACKSPACE) && caret > 0) {
    const size_t from = utf8_prev(text, caret);
    text.erase(from, caret - from);
    caret = from;
  }
  if (in->key_down(Key::DELETE) && caret < text.size()) text.erase(caret, utf8_next(text, caret) - caret);
  if (in->key_down(Key::LEFT)) caret = utf8_prev(text, caret);
  if (in->key_down(Key::RIGHT)) caret = utf8_next(text, caret);
  if (in->key_down(Key::HOME)) caret = 0;
  if (in->key_down(Key::END)) caret = text.size();
  edit(std::move(text), caret);
  if (in->key_down(Key::ENTER)) {
    // Taken after edit(), so it holds this frame's typing. Dropping the focus before the notice
    // lets a submit listener focus the field again.
    const std::string submitted = text_;
    unfocus();
    on_submit.invoke(submitted);
  }
}

void TextInput::edit(std::string text, size_t caret) {
  const bool changed = text != text_;
  text_ = std::move(text);
  caret_ = std::min(caret, text_.size());
  // Shown before the notice, so listeners find the label already up to date.
  show();
  if (changed) on_value_changed.invoke(text_);
}

void TextInput::show() {
  if (Text* t = text_component.get()) {
    t->text = text_;
    t->rich_text = false;  // what the player types is shown as typed, tags and all
    t->wrap = false;
  }
  if (Node* p = placeholder.get()) p->set_active(text_.empty());
}

}  // namespace engine
