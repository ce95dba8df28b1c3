#pragma once
// Listeners: the callbacks a control raises (a button's click, a slider's value change).
//
//   button->on_click.add([this] { OnClickPlay(); });
//
// invoke() calls a snapshot of the list, so a listener may add or remove listeners (or destroy
// the control: destruction waits for the end of the frame) without upsetting the call.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;

  // Adds a listener; the id removes it again.
  int add(Fn fn) {
    entries_.push_back({next_id_, std::make_shared<Fn>(std::move(fn))});
    return next_id_++;
  }
  void remove(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void clear() { entries_.clear(); }
  size_t count() const { return entries_.size(); }

  // Calls every listener present when the call began, in the order they were added.
  void invoke(Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot)
      if (*e.fn) (*e.fn)(args...);
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Fn> fn;
  };
  std::vector<Entry> entries_;
  int next_id_ = 1;
};

}  // namespace engine
