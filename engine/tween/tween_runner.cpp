#include "engine/tween/tween_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {
namespace {
TweenRunner* g_current = nullptr;

// Core::flags
constexpr uint8_t HAS_TARGET = 1;
constexpr uint8_t UNSCALED = 2;
constexpr uint8_t STARTED = 4;
constexpr uint8_t FINISHED = 8;
constexpr uint8_t SEQUENCE = 16;
// The entry's tween has been appended to a sequence, which holds it and its slot from then on:
// compacting drops the entry without freeing the slot.
constexpr uint8_t MOVED = 32;

struct Place {
  int loop = 0;
  double frac = 1;
  bool done = false;
};

// Where `local` seconds (past the delay, so never negative) fall in the loops of a tween.
inline Place place_in_loops(double local, double dur, int loops) {
  Place p;
  if (dur <= 0) {
    p.done = loops >= 0;
  } else if (loops >= 0 && local >= dur * std::max(loops, 1)) {
    p.done = true;
    p.loop = std::max(loops, 1) - 1;
  } else {
    // Truncation is the floor here (local / dur is never negative) and costs no libm call; in
    // the first loop the fraction is that same quotient (local - 0 * dur is local exactly).
    const double q = local / dur;
    p.loop = static_cast<int>(q);
    p.frac = p.loop == 0 ? q : (local - p.loop * dur) / dur;
  }
  return p;
}
}  // namespace

struct TweenRunner::Cold {
  // Custom tweens.
  std::function<void()> capture;
  std::function<void(float)> apply;
  std::string tag;
  std::function<void()> on_complete;
  uint64_t parent = 0;  ///< id of the sequence that owns this tween, 0 for a top-level one
  // Sequences only.
  struct Item {
    double start = 0;
    std::unique_ptr<Rec> tween;
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Item> items;
  int loop_seen = 0;
};

TweenRunner::TweenRunner() : previous_current_(g_current) { g_current = this; }
TweenRunner::~TweenRunner() {
  if (g_current == this) g_current = previous_current_;
}
TweenRunner* TweenRunner::current() { return g_current; }

Tween TweenRunner::add(const Object* target, std::function<void()> capture, std::function<void(float)> apply,
                       float duration) {
  Rec r;
  r.cold = std::make_unique<Cold>();
  r.cold->capture = std::move(capture);
  r.cold->apply = std::move(apply);
  return add_rec(std::move(r), target, duration);
}

Tween TweenRunner::add_plain(const Object* target, const TweenOps& ops, TweenValue to, float duration) {
  if (!target) {
    log_warning("tween", "a tween of a property needs its target; ignored");
    return {};
  }
  Rec r;
  r.core.ops = &ops;
  r.core.to = to;
  return add_rec(std::move(r), target, duration);
}

uint32_t TweenRunner::take_slot() {
  if (free_slot_) {
    const uint32_t s = free_slot_;
    free_slot_ = slots_[s].next_free;
    return s;
  }
  if (slots_.empty()) slots_.emplace_back();  // slot 0 stays unused
  slots_.emplace_back();
  return static_cast<uint32_t>(slots_.size() - 1);
}

Tween TweenRunner::add_rec(Rec r, const Object* target, float duration) {
  r.slot = take_slot();
  r.core.target = Handle<Object>(target).id();
  if (target) r.core.flags |= HAS_TARGET;
  r.core.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  r.core.created_frame = frame_;
  Slot& s = slots_[r.slot];
  s.pos = static_cast<int32_t>(top_.size());
  const uint64_t id = static_cast<uint64_t>(s.generation) << 32 | r.slot;
  top_.push_back(std::move(r));
  return Tween(this, id);
}

Sequence TweenRunner::add_sequence(const Object* target) {
  Tween t = add(target, nullptr, nullptr, 0);
  find(t.id())->core.flags |= SEQUENCE;
  return Sequence(t);
}

TweenRunner::Rec* TweenRunner::find(uint64_t id) {
  const auto slot = static_cast<uint32_t>(id);
  if (slot == 0 || slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  if (s.generation != static_cast<uint32_t>(id >> 32)) return nullptr;
  return s.pos >= 0 ? &top_[static_cast<size_t>(s.pos)] : s.child;
}

TweenRunner::Cold& TweenRunner::cold_of(Rec& r) {
  if (!r.cold) r.cold = std::make_unique<Cold>();
  return *r.cold;
}

// User callbacks may make tweens (moving top_) or append one to a sequence, so the tween is
// looked up again by its slot after each of them.
bool TweenRunner::go_to(uint32_t slot, double elapsed) {
  Rec* r = &at(slot);
  if (elapsed < r->core.delay) return false;
  // Plain tweens act on their target; a top-level one's target was checked alive by the caller
  // (a dead one ends the tween), a sequence's child with a dead target just moves nothing.
  Object* target = r->core.ops ? object_table::resolve(r->core.target) : nullptr;
  if (!(r->core.flags & STARTED)) {
    r->core.flags |= STARTED;
    if (r->cold && r->cold->capture) {
      r->cold->capture();
      r = &at(slot);
    }
    if (target) r->core.ops->capture(target, r->core.from);
  }
  const double dur = r->core.duration;
  const Place p = place_in_loops(elapsed - r->core.delay, dur, r->core.loops);
  if (r->core.flags & SEQUENCE) {
    Cold& seq = *r->cold;  // stays put while top_ moves; only compacting frees it
    if (p.loop != seq.loop_seen) {
      seq.loop_seen = p.loop;
      for (auto& item : seq.items) item.fired = false;
    }
    const double t = p.done ? dur : p.frac * dur;
    // By index: a callback may append to this very sequence.
    for (size_t k = 0; k < seq.items.size(); ++k) {
      if (t + 1e-9 < seq.items[k].start) break;
      if (seq.items[k].tween) {
        Rec& child = *seq.items[k].tween;
        if ((child.core.flags & FINISHED) && !seq.items[k].fired) continue;  // killed on its own
        const bool child_done = go_to(child.slot, t - seq.items[k].start);
        if (child_done && !seq.items[k].fired) {
          seq.items[k].fired = true;
          if (child.cold && child.cold->on_complete) child.cold->on_complete();
        }
      } else if (!seq.items[k].fired) {
        seq.items[k].fired = true;
        if (seq.items[k].callback) seq.items[k].callback();
      }
    }
    return p.done;
  }
  float t = static_cast<float>(p.frac);
  if (r->core.loop_type == static_cast<uint8_t>(LoopType::YOYO) && p.loop % 2 == 1) t = 1 - t;
  if (target) {
    r->core.ops->apply(target, r->core.from, r->core.to, apply_ease(static_cast<Ease>(r->core.ease), t));
  } else if (r->cold && r->cold->apply) {
    r->cold->apply(apply_ease(static_cast<Ease>(r->core.ease), t));
  }
  return p.done;
}

void TweenRunner::finish(uint32_t slot, bool complete) {
  Core& c = at(slot).core;
  if (c.flags & FINISHED) return;
  if (complete) {
    const bool target_gone = (c.flags & HAS_TARGET) && !object_table::resolve(c.target);
    if (!target_gone) {
      const double total = c.loops < 0 ? INFINITY : c.delay + static_cast<double>(c.duration) * std::max(c.loops, 1);
      go_to(slot, std::isfinite(total) ? total : c.delay + c.duration);
      Rec& r = at(slot);
      r.core.flags |= FINISHED;
      dirty_ = true;
      if (r.cold && r.cold->on_complete) r.cold->on_complete();
      return;
    }
  }
  c.flags |= FINISHED;
  dirty_ = true;
}

void TweenRunner::step(float scaled_dt, float unscaled_dt, int64_t frame) {
  frame_ = frame;
  const size_t n = top_.size();  // tweens made by callbacks below wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Core& c = top_[i].core;
    // The common case, kept short: a plain tween under way whose target lives. Its ops run no
    // callback, so the entry stays put. Nothing changes before the last check, so any other
    // tween takes the full path from the start.
    if ((c.flags & (FINISHED | STARTED)) == STARTED && c.ops && c.created_frame < frame) {
      if (Object* target = object_table::resolve(c.target)) {
        const double elapsed = c.elapsed + ((c.flags & UNSCALED) ? unscaled_dt : scaled_dt);
        if (elapsed >= c.delay) {
          c.elapsed = elapsed;
          const Place p = place_in_loops(elapsed - c.delay, c.duration, c.loops);
          float t = static_cast<float>(p.frac);
          if (c.loop_type == static_cast<uint8_t>(LoopType::YOYO) && p.loop % 2 == 1) t = 1 - t;
          c.ops->apply(target, c.from, c.to, apply_ease(static_cast<Ease>(c.ease), t));
          if (p.done) end_stepped(top_[i]);
          continue;
        }
      }
    }
    step_other(i, scaled_dt, unscaled_dt, frame);
  }
  compact();
}

void TweenRunner::step_other(size_t i, float scaled_dt, float unscaled_dt, int64_t frame) {
  Core& c = top_[i].core;
  if ((c.flags & FINISHED) || c.created_frame >= frame) return;
  if ((c.flags & HAS_TARGET) && !object_table::resolve(c.target)) {
    c.flags |= FINISHED;  // the target is gone: the tween goes with it, silently
    dirty_ = true;
    return;
  }
  c.elapsed += (c.flags & UNSCALED) ? unscaled_dt : scaled_dt;
  const uint32_t slot = top_[i].slot;
  if (go_to(slot, c.elapsed)) end_stepped(at(slot));
}

void TweenRunner::end_stepped(Rec& r) {
  r.core.flags |= FINISHED;
  dirty_ = true;
  if (r.cold && r.cold->on_complete) r.cold->on_complete();
}

void TweenRunner::forget(Rec& r) {
  Slot& s = slots_[r.slot];
  if (++s.generation == 0) s.generation = 1;
  s.pos = -1;
  s.child = nullptr;
  s.next_free = free_slot_;
  free_slot_ = r.slot;
  if (r.cold)
    for (auto& item : r.cold->items)
      if (item.tween) forget(*item.tween);
}

// Keeps the survivors in creation order (a later tween of a property wins over an earlier one).
void TweenRunner::compact() {
  if (!dirty_) return;
  dirty_ = false;
  size_t kept = 0;
  for (size_t i = 0; i < top_.size(); ++i) {
    Rec& r = top_[i];
    if (r.core.flags & FINISHED) {
      if (!(r.core.flags & MOVED)) forget(r);
      continue;
    }
    if (kept != i) top_[kept] = std::move(r);
    slots_[top_[kept].slot].pos = static_cast<int32_t>(kept);
    ++kept;
  }
  top_.erase(top_.begin() + static_cast<std::ptrdiff_t>(kept), top_.end());
}

size_t TweenRunner::active_count() const {
  size_t n = 0;
  for (const auto& r : top_)
    if (!(r.core.flags & FINISHED)) ++n;
  return n;
}

// By index and looked up each time: completing runs callbacks that may make tweens.
int TweenRunner::kill_by_id(std::string_view id, bool complete) {
  int n = 0;
  for (size_t i = 0; i < top_.size(); ++i)
    if (!(top_[i].core.flags & FINISHED) && top_[i].cold && top_[i].cold->tag == id) {
      finish(top_[i].slot, complete);
      ++n;
    }
  return n;
}

int TweenRunner::kill_of(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  for (size_t i = 0; i < top_.size(); ++i) {
    const Core& c = top_[i].core;
    if (!(c.flags & FINISHED) && (c.flags & HAS_TARGET) && c.target == target->id()) {
      finish(top_[i].slot, complete);
      ++n;
    }
  }
  return n;
}

bool TweenRunner::any_of(const Object* target) const {
  if (!target) return false;
  for (const auto& r : top_)
    if (!(r.core.flags & FINISHED) && (r.core.flags & HAS_TARGET) && r.core.target == target->id() &&
        object_table::resolve(r.core.target))
      return true;
  return false;
}

bool TweenRunner::any_by_id(std::string_view id) const {
  for (const auto& r : top_)
    if (!(r.core.flags & FINISHED) && r.cold && r.cold->tag == id) return true;
  return false;
}

/* Tween handle */

Tween& Tween::set_ease(Ease ease) {
  if (auto* r = runner_ ? runner_->find(id_) : nullptr) r->core.ease = static_cast<uint8_t>(ease);
  return *this;
}
Tween& Tween::set_delay(float seconds) {
  if (auto* r = runner_ ? runner_->find(id_) : nullptr)
    r->core.delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
  return *this;
}
Tween& Tween::set_loops(int count, LoopType type) {
  if (auto* r = runner_ ? runner_->find(id_) : nullptr) {
    r->core.loops = count < 0 ? -1 : std::max(count, 1);
    r->core.loop_type = static_cast<uint8_t>(type);
  }
  return *this;
}
Tween& Tween::set_id(std::string id) {
  if (auto* r = runner_ ? runner_->find(id_) : nullptr) runner_->cold_of(*r).tag = std::move(id);
  return *this;
}
Tween& Tween::set_unscaled(bool unscaled) {
  if (auto* r = runner_ ? runner_->find(id_) : nullptr) {
    if (unscaled) {
      r->core.flags |= UNSCALED;
    } else {
      r->core.flags &= static_cast<uint8_t>(~UNSCALED);
    }
  }
  return *this;
}
Tween& Tween::on_complete(std::function<void()> fn) {
  if (auto* r = runner_ ? runner_->find(id_) : nullptr) runner_->cold_of(*r).on_complete = std::move(fn);
  return *this;
}
bool Tween::is_active() const {
  if (TweenRunner::current() != runner_ || !runner_) return false;
  auto* r = runner_->find(id_);
  if (!r || (r->core.flags & FINISHED)) return false;
  for (uint64_t p = r->cold ? r->cold->parent : 0; p;) {
    auto* seq = runner_->find(p);
    if (!seq || (seq->core.flags & FINISHED)) return false;
    p = seq->cold ? seq->cold->parent : 0;
  }
  return true;
}
void Tween::kill(bool complete) {
  if (!is_active()) return;
  auto* r = runner_->find(id_);
  if (r->cold && r->cold->parent) {
    r->core.flags |= FINISHED;  // the sequence skips it from now on
    return;
  }
  runner_->finish(r->slot, complete);  // freed at the next step: a callback may be iterating now
}
float Tween::duration() const {
  auto* r = runner_ ? runner_->find(id_) : nullptr;
  return r ? r->core.duration : 0;
}

/* Sequence */

Sequence& Sequence::append(Tween t) {
  TweenRunner* r = tween_.runner_;
  auto* seq = r ? r->find(tween_.id_) : nullptr;
  auto* child = r && t.runner_ == r ? r->find(t.id_) : nullptr;
  // A tween already inside this sequence (at any depth) would own its own owner.
  bool inside = false;
  for (auto* s = seq; s && s->cold && s->cold->parent; s = r->find(s->cold->parent))
    if (s->cold->parent == t.id_) inside = true;
  if (!seq || !child || child == seq || (child->cold && child->cold->parent) || inside ||
      r->slots_[child->slot].pos < 0) {
    log_warning("tween", "Sequence::append: the tween is not a free tween of this runner; ignored");
    return *this;
  }
  // The entry in top_ stays as a finished husk until the next compaction, so a step that is
  // walking top_ right now (this may run in a callback) sees no entry move.
  auto moved = std::make_unique<TweenRunner::Rec>(std::move(*child));
  child->core.flags |= FINISHED | MOVED;
  r->dirty_ = true;
  TweenRunner::Slot& slot = r->slots_[moved->slot];
  slot.pos = -1;
  slot.child = moved.get();
  r->cold_of(*moved).parent = tween_.id_;
  const TweenRunner::Core& c = moved->core;
  const double length = c.delay + static_cast<double>(c.duration) * std::max(c.loops, 1);
  TweenRunner::Cold::Item item;
  item.start = seq->core.duration;
  item.tween = std::move(moved);
  r->cold_of(*seq).items.push_back(std::move(item));
  seq->core.duration = static_cast<float>(seq->core.duration + length);
  return *this;
}

Sequence& Sequence::append_interval(float seconds) {
  auto* seq = tween_.runner_ ? tween_.runner_->find(tween_.id_) : nullptr;
  if (seq && std::isfinite(seconds) && seconds > 0) seq->core.duration += seconds;
  return *this;
}

Sequence& Sequence::append_callback(std::function<void()> fn) {
  auto* seq = tween_.runner_ ? tween_.runner_->find(tween_.id_) : nullptr;
  if (seq) {
    TweenRunner::Cold::Item item;
    item.start = seq->core.duration;
    item.callback = std::move(fn);
    tween_.runner_->cold_of(*seq).items.push_back(std::move(item));
  }
  return *this;
}

/* Factories */

namespace {
TweenRunner* runner_or_log() {
  TweenRunner* r = TweenRunner::current();
  if (!r) log_error("tween", "no engine is running; the tween is ignored");
  return r;
}

template <class T>
Tween make_to(const Object* target, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
  TweenRunner* r = runner_or_log();
  if (!r || !get || !set) return {};
  auto from = std::make_shared<T>();
  return r->add(
      target, [from, get] { *from = get(); }, [from, set, to](float p) { set(lerp(*from, to, p)); }, duration);
}
}  // namespace

Tween tween_float(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration) {
  return make_to<float>(target, std::move(get), std::move(set), to, duration);
}
Tween tween_vec2(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                 float duration) {
  return make_to<Vec2>(target, std::move(get), std::move(set), to, duration);
}
Tween tween_vec3(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                 float duration) {
  return make_to<Vec3>(target, std::move(get), std::move(set), to, duration);
}
Tween tween_color(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                  float duration) {
  return make_to<Color>(target, std::move(get), std::move(set), to, duration);
}
Tween tween_value(const Object* target, float from, float to, float duration, std::function<void(float)> set) {
  TweenRunner* r = runner_or_log();
  if (!r || !set) return {};
  return r->add(
      target, nullptr, [from, to, set](float p) { set(lerp(from, to, p)); }, duration);
}
Sequence make_sequence(const Object* target) {
  TweenRunner* r = runner_or_log();
  if (!r) return {};
  return r->add_sequence(target);
}

int kill_tweens_by_id(std::string_view id, bool complete) {
  TweenRunner* r = TweenRunner::current();
  return r ? r->kill_by_id(id, complete) : 0;
}
int kill_tweens_of(const Object* target, bool complete) {
  TweenRunner* r = TweenRunner::current();
  return r ? r->kill_of(target, complete) : 0;
}
bool is_tweening(const Object* target) {
  TweenRunner* r = TweenRunner::current();
  return r && r->any_of(target);
}
bool is_tweening_id(std::string_view id) {
  TweenRunner* r = TweenRunner::current();
  return r && r->any_by_id(id);
}

}  // namespace engine
