#include "engine/input/input.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {
namespace {

Input* g_current = nullptr;

size_t key_index(Key key) { return static_cast<size_t>(key); }

bool valid_key(Key key) { return key > Key::NONE && key < Key::COUNT; }

}  // namespace

Input::Input() : previous_current_(g_current) { g_current = this; }

Input::~Input() {
  if (g_current == this) g_current = previous_current_;
}

Input* Input::current() { return g_current; }

const Touch& Input::touch(int index) const {
  if (index < 0 || index >= touch_count()) {
    static const Touch none{};
    log_error("input", "Input::touch(" + std::to_string(index) + "): only " + std::to_string(touch_count()) +
                           " touches this frame; check touch_count() first");
    return none;
  }
  return touches_[static_cast<size_t>(index)];
}

const Touch* Input::find_touch(int id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

bool Input::key_down(Key key) const { return valid_key(key) && down_[key_index(key)]; }
void Input::consume_back_key() {
  down_[key_index(Key::ESCAPE)] = false;
  down_[key_index(Key::ANDROID_BACK)] = false;
}

bool Input::key_held(Key key) const { return valid_key(key) && held_[key_index(key)]; }
bool Input::key_up(Key key) const { return valid_key(key) && up_[key_index(key)]; }

void Input::bind_key_touch(Key key, TouchPlace where) {
  if (!valid_key(key) || !where) {
    log_error("input", "Input::bind_key_touch: needs a key and a place for its finger");
    return;
  }
  const int index = key_touch_index(key);
  if (index >= 0) {
    key_touches_[static_cast<size_t>(index)].where = std::move(where);
    return;
  }
  key_touches_.push_back({key, std::move(where), false});
}

void Input::unbind_key_touches() {
  for (const KeyTouch& binding : key_touches_)
    if (binding.held) feed_key_touch(binding.key, false);
  key_touches_.clear();
}

int Input::key_touch_index(Key key) const {
  for (size_t i = 0; i < key_touches_.size(); ++i)
    if (key_touches_[i].key == key) return static_cast<int>(i);
  return -1;
}

void Input::set_text_capture(bool on) {
  if (on == text_capture_) return;
  text_capture_ = on;
  // Key fingers held when a text field takes the keyboard are lifted, so no tap stays down.
  if (on)
    for (const KeyTouch& binding : key_touches_)
      if (binding.held) feed_key_touch(binding.key, false);
}

void Input::feed_touch(int id, TouchPhase phase, Vec2 position) {
  Event e;
  e.kind = Event::Kind::TOUCH;
  e.id = id;
  e.phase = phase;
  e.position = position;
  queue_.push_back(e);
}

void Input::feed_key(Key key, bool down) {
  if (!valid_key(key)) return;
  Event e;
  e.kind = Event::Kind::KEY;
  e.key = key;
  e.down = down;
  queue_.push_back(e);
  feed_key_touch(key, down);
}

void Input::feed_key_touch(Key key, bool down) {
  const int index = key_touch_index(key);
  if (index < 0) return;
  KeyTouch& binding = key_touches_[static_cast<size_t>(index)];
  if (down == binding.held) return;  // key repeats, or a release we never saw pressed
  if (down && text_capture_) return;
  binding.held = down;
  Event e;
  e.kind = Event::Kind::TOUCH;
  e.id = KEY_TOUCH_ID + index;
  e.phase = down ? TouchPhase::BEGAN : TouchPhase::ENDED;
  // The place is taken when the key is fed; the game may move it meanwhile.
  e.position = binding.where();
  e.from_keys = true;
  queue_.push_back(e);
}

void Input::feed_text(std::string_view utf8) { pending_text_ += utf8; }

void Input::feed_wheel(float turns, Vec2 position) {
  pending_wheel_ += turns;
  pending_pointer_ = position;
}

void Input::feed_pointer(Vec2 position) { pending_pointer_ = position; }

void Input::begin_frame() {
  wheel_ = pending_wheel_;
  pending_wheel_ = 0;
  if (pending_pointer_) pointer_ = pending_pointer_;
  // Last frame's ended touches are gone; the rest hold still unless an event moves them.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::ENDED || t.phase == TouchPhase::CANCELLED; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::STATIONARY;
    t.delta = {0, 0};
  }
  down_ = {};
  up_ = {};
  text_ = std::move(pending_text_);
  pending_text_.clear();

  // At most one begin or end per touch and per key each frame: anything after it waits for the
  // next frame, so a tap shorter than a frame is still seen pressed, then released.
  std::vector<Event> later;
  std::vector<int> deferred_touches;
  std::array<bool, KEY_COUNT> key_deferred{};
  for (const Event& e : queue_) {
    if (e.kind == Event::Kind::KEY) {
      const size_t k = key_index(e.key);
      if (key_deferred[k] || (e.down && up_[k]) || (!e.down && down_[k])) {
        key_deferred[k] = true;
        later.push_back(e);
        continue;
      }
      if (e.down) {
        if (!held_[k]) down_[k] = true;
        held_[k] = true;
      } else if (held_[k]) {
        held_[k] = false;
        up_[k] = true;
      }
      continue;
    }
    if (std::find(deferred_touches.begin(), deferred_touches.end(), e.id) != deferred_touches.end()) {
      later.push_back(e);
      continue;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(), [&e](const Touch& t) { return t.id == e.id; });
    const bool ends = e.phase == TouchPhase::ENDED || e.phase == TouchPhase::CANCELLED;
    if (e.phase == TouchPhase::BEGAN) {
      if (it != touches_.end()) {
        // A begin for a finger we think is down: end that touch this frame, begin next frame.
        if (it->phase == TouchPhase::BEGAN) {
          deferred_touches.push_back(e.id);
          later.push_back(e);
          continue;
        }
        it->phase = TouchPhase::CANCELLED;
        deferred_touches.push_back(e.id);
        later.push_back(e);
        continue;
      }
      Touch t;
      t.id = e.id;
      t.phase = TouchPhase::BEGAN;
      t.position = e.position;
      t.start_position = e.position;
      t.from_keys = e.from_keys;
      touches_.push_back(t);
      continue;
    }
    if (it == touches_.end()) continue;  // moves or ends of a touch that never began are dropped
    if (ends && it->phase == TouchPhase::BEGAN) {
      deferred_touches.push_back(e.id);
      later.push_back(e);
      continue;
    }
    it->delta = it->delta + (e.position - it->position);
    it->position = e.position;
    if (ends) {
      it->phase = e.phase;
      deferred_touches.push_back(e.id);  // nothing more for this touch this frame
    } else if (e.phase == TouchPhase::MOVED && it->phase == TouchPhase::STATIONARY &&
               (it->delta.x != 0 || it->delta.y != 0)) {
      it->phase = TouchPhase::MOVED;
    }
  }
  queue_ = std::move(later);
}

void Input::clear() {
  touches_.clear();
  wheel_ = pending_wheel_ = 0;
  queue_.clear();
  text_.clear();
  pending_text_.clear();
  held_ = {};
  down_ = {};
  up_ = {};
  for (KeyTouch& binding : key_touches_) binding.held = false;
}

}  // namespace engine
