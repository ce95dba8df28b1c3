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

// Up to four floats: what a plain tween moves (a position, a size, a colour, one value).
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

// A tween kind as two plain functions on its live target, for the tweens made by the thousand
// (node placement): stepping one costs a call, with no std::function or shared state.
struct TweenOps {
  void (*capture)(Object* target, TweenValue& from);  ///< reads the start value, once
  void (*apply)(Object* target, const TweenValue& from, const TweenValue& to, float progress);
};

class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The runner of the running engine, or nullptr.
  static TweenRunner* current();

  Tween add(const Object* target, std::function<void()> capture, std::function<void(float)> apply, float duration);
  // A plain tween of `target` (required): `ops` must outlive the tween (a static).
  Tween add_plain(const Object* target, const TweenOps& ops, TweenValue to, float duration);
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
  Tween add_data(std::unique_ptr<Data> d, const Object* target, float duration);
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
