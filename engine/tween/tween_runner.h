#pragma once
// Owns and steps every tween of the engine. Game code uses the factories of tween.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

// Up to four floats: what a plain tween moves (a position, a size, a colour, one value).
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

// A tween kind as two plain functions on its live target, for the tweens made by the thousand
// (node placement): stepping one costs a call, with no std::function or shared state. They run
// in the middle of a step with references into the runner's storage, so they only read and
// write the target: they make, end or query no tween.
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
  struct Cold;
  // What a step reads of a tween. Top-level tweens keep it in one dense array walked in order;
  // what only some tweens have (callbacks, tag, sequence items) is out of line in Cold.
  struct Core {
    ObjectId target;                ///< weak; resolved once per step
    const TweenOps* ops = nullptr;  ///< plain tweens: capture and apply on the target
    double elapsed = 0;
    float duration = 0, delay = 0;
    int32_t loops = 1;
    uint8_t loop_type = 0;                                ///< LoopType
    uint8_t ease = static_cast<uint8_t>(Ease::OUT_QUAD);  ///< Ease
    uint8_t flags = 0;                                    ///< the flag constants of the .cpp
    int64_t created_frame = 0;                            ///< first stepped on a later frame
    TweenValue from, to;
  };
  struct Rec {
    Core core;
    uint32_t slot = 0;           ///< this tween's entry in slots_
    std::unique_ptr<Cold> cold;  ///< owned; nullptr for a plain tween without callbacks or tag
  };
  // A tween id is its slot in the low half and the slot's generation in the high half, so a
  // handle finds its tween in two loads and never finds a later tween that reuses the slot.
  struct Slot {
    uint32_t generation = 1;
    int32_t pos = -1;      ///< index in top_, or -1 when the tween is a sequence's or free
    Rec* child = nullptr;  ///< weak: a tween owned by a sequence
    uint32_t next_free = 0;
  };

  Rec* find(uint64_t id);
  // The live tween of a slot; valid until the next tween is made (top_ may move).
  Rec& at(uint32_t slot) {
    const Slot& s = slots_[slot];
    return s.pos >= 0 ? top_[static_cast<size_t>(s.pos)] : *s.child;
  }
  Cold& cold_of(Rec& r);
  Tween add_rec(Rec r, const Object* target, float duration);
  uint32_t take_slot();
  void step_other(size_t i, float scaled_dt, float unscaled_dt, int64_t frame);
  void end_stepped(Rec& r);  ///< marks a tween that reached its end and runs its on_complete
  bool go_to(uint32_t slot, double elapsed);
  void finish(uint32_t slot, bool complete);
  void forget(Rec& r);
  void compact();

  std::vector<Rec> top_;
  std::vector<Slot> slots_;  ///< slot 0 is never used: id 0 finds nothing
  uint32_t free_slot_ = 0;   ///< head of the free list, 0 when empty
  int64_t frame_ = 0;
  bool dirty_ = false;
  TweenRunner* previous_current_ = nullptr;
};

}  // namespace engine
