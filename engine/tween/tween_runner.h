#pragma once
// Owns and steps every tween of the engine. Game code uses the factories of tween.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The runner of the running engine, or nullptr.
  static TweenRunner* current();

  Tween add(const Object* target, std::function<void()> capture, std::function<void(float)> apply, float duration);
  Sequence add_sequence(const Object* target);

  // The frame now running: tweens made from here on are first stepped on the next frame.
  void begin_frame(int64_t frame) { frame_ = frame; }
  // Advances every tween made before this frame; `frame` tells which ones are new.
  void step(float scaled_dt, float unscaled_dt, int64_t frame);
  size_t active_count() const;
  int kill_by_id(std::string_view id, bool complete);
  int kill_of(const Object* target, bool complete);
  bool any_of(const Object* target) const;
  bool any_by_id(std::string_view id) const;

 private:
  friend class Tween;
  friend class Sequence;
  struct Data;
  Data* find(uint64_t id) const;
  bool go_to(Data& d, double elapsed);
  void finish(Data& d, bool complete);
  void forget(Data& d);
  void compact();

  std::vector<std::unique_ptr<Data>> top_;
  std::unordered_map<uint64_t, Data*> by_id_;
  uint64_t next_id_ = 1;
  int64_t frame_ = 0;
  bool dirty_ = false;
  TweenRunner* previous_current_ = nullptr;
};

}  // namespace engine
