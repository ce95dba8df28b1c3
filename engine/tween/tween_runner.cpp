#include "engine/tween/tween_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {
namespace {
TweenRunner* g_current = nullptr;
}

struct TweenRunner::Data {
  // What every step reads comes first, so that a step touches one cache line of the tween.
  uint64_t id = 0;
  Handle<Object> target;
  const TweenOps* ops = nullptr;  ///< plain tweens: capture and apply on the target
  double elapsed = 0;
  float duration = 0, delay = 0;
  int loops = 1;
  LoopType loop_type = LoopType::RESTART;
  Ease ease = Ease::OUT_QUAD;
  bool has_target = false;
  bool unscaled = false;
  bool started = false, finished = false;
  bool is_sequence = false;
  int64_t created_frame = 0;
  TweenValue from, to;
  Data* parent = nullptr;  ///< the sequence that owns this tween, if any
  // Custom tweens and the rest.
  std::function<void()> capture;
  std::function<void(float)> apply;
  std::string tag;
  std::function<void()> on_complete;
  // Sequences only.
  struct Item {
    double start = 0;
    std::unique_ptr<Data> tween;
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Item> items;
  int loop_seen = 0;

  double total() const { return loops < 0 ? INFINITY : delay + static_cast<double>(duration) * std::max(loops, 1); }
};

TweenRunner::TweenRunner() : previous_current_(g_current) { g_current = this; }
TweenRunner::~TweenRunner() {
  if (g_current == this) g_current = previous_current_;
}
TweenRunner* TweenRunner::current() { return g_current; }

Tween TweenRunner::add(const Object* target, std::function<void()> capture, std::function<void(float)> apply,
                       float duration) {
  auto d = std::make_unique<Data>();
  d->capture = std::move(capture);
  d->apply = std::move(apply);
  return add_data(std::move(d), target, duration);
}

Tween TweenRunner::add_plain(const Object* target, const TweenOps& ops, TweenValue to, float duration) {
  if (!target) {
    log_warning("tween", "a tween of a property needs its target; ignored");
    return {};
  }
  auto d = std::make_unique<Data>();
  d->ops = &ops;
  d->to = to;
  return add_data(std::move(d), target, duration);
}

Tween TweenRunner::add_data(std::unique_ptr<Data> d, const Object* target, float duration) {
  d->id = next_id_++;
  d->target = Handle<Object>(target);
  d->has_target = target != nullptr;
  d->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  d->created_frame = frame_;
  by_id_[d->id] = d.get();
  Tween t(this, d->id);
  top_.push_back(std::move(d));
  return t;
}

Sequence TweenRunner::add_sequence(const Object* target) {
  Tween t = add(target, nullptr, nullptr, 0);
  find(t.id())->is_sequence = true;
  return Sequence(t);
}

TweenRunner::Data* TweenRunner::find(uint64_t id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

bool TweenRunner::go_to(Data& d, double elapsed) {
  if (elapsed < d.delay) return false;
  // Plain tweens act on their target; the caller has checked it lives (a dead one ends the tween).
  Object* target = d.ops ? d.target.get() : nullptr;
  if (!d.started) {
    d.started = true;
    if (d.capture) d.capture();
    if (target) d.ops->capture(target, d.from);
  }
  const double local = elapsed - d.delay;
  const double dur = d.duration;
  bool done = false;
  int loop = 0;
  double frac = 1;
  if (dur <= 0) {
    done = d.loops >= 0;
  } else if (d.loops >= 0 && local >= dur * std::max(d.loops, 1)) {
    done = true;
    loop = std::max(d.loops, 1) - 1;
  } else {
    loop = static_cast<int>(std::floor(local / dur));
    frac = (local - loop * dur) / dur;
  }
  if (d.is_sequence) {
    if (loop != d.loop_seen) {
      d.loop_seen = loop;
      for (auto& item : d.items) item.fired = false;
    }
    const double t = done ? dur : frac * dur;
    for (auto& item : d.items) {
      if (t + 1e-9 < item.start) break;
      if (item.tween) {
        Data& child = *item.tween;
        if (child.finished && !item.fired) continue;  // killed on its own
        const bool child_done = go_to(child, t - item.start);
        if (child_done && !item.fired) {
          item.fired = true;
          if (child.on_complete) child.on_complete();
        }
      } else if (!item.fired) {
        item.fired = true;
        if (item.callback) item.callback();
      }
    }
    return done;
  }
  float t = static_cast<float>(frac);
  if (d.loop_type == LoopType::YOYO && loop % 2 == 1) t = 1 - t;
  if (target) {
    d.ops->apply(target, d.from, d.to, apply_ease(d.ease, t));
  } else if (d.apply) {
    d.apply(apply_ease(d.ease, t));
  }
  return done;
}

void TweenRunner::finish(Data& d, bool complete) {
  if (d.finished) return;
  if (complete) {
    const bool target_gone = d.has_target && !d.target;
    if (!target_gone) {
      go_to(d, std::isfinite(d.total()) ? d.total() : d.delay + d.duration);
      d.finished = true;
      dirty_ = true;
      if (d.on_complete) d.on_complete();
      return;
    }
  }
  d.finished = true;
  dirty_ = true;
}

void TweenRunner::step(float scaled_dt, float unscaled_dt, int64_t frame) {
  frame_ = frame;
  const size_t n = top_.size();
  for (size_t i = 0; i < n; ++i) {
    Data& d = *top_[i];
    if (d.finished || d.created_frame >= frame) continue;
    if (d.has_target && !d.target) {  // the target is gone: the tween goes with it, silently
      d.finished = true;
      dirty_ = true;
      continue;
    }
    d.elapsed += d.unscaled ? unscaled_dt : scaled_dt;
    if (go_to(d, d.elapsed)) {
      d.finished = true;
      dirty_ = true;
      if (d.on_complete) d.on_complete();
    }
  }
  compact();
}

void TweenRunner::forget(Data& d) {
  by_id_.erase(d.id);
  for (auto& item : d.items)
    if (item.tween) forget(*item.tween);
}

void TweenRunner::compact() {
  if (!dirty_) return;
  dirty_ = false;
  for (auto& d : top_)
    if (d->finished) forget(*d);
  std::erase_if(top_, [](const auto& d) { return d->finished; });
}

size_t TweenRunner::active_count() const {
  size_t n = 0;
  for (const auto& d : top_)
    if (!d->finished) ++n;
  return n;
}

int TweenRunner::kill_by_id(std::string_view id, bool complete) {
  int n = 0;
  for (size_t i = 0; i < top_.size(); ++i)
    if (!top_[i]->finished && top_[i]->tag == id) {
      finish(*top_[i], complete);
      ++n;
    }
  return n;
}

int TweenRunner::kill_of(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  for (size_t i = 0; i < top_.size(); ++i) {
    Data& d = *top_[i];
    if (!d.finished && d.has_target && d.target.id() == target->id()) {
      finish(d, complete);
      ++n;
    }
  }
  return n;
}

bool TweenRunner::any_of(const Object* target) const {
  if (!target) return false;
  for (const auto& d : top_)
    if (!d->finished && d->has_target && d->target.id() == target->id() && d->target) return true;
  return false;
}

bool TweenRunner::any_by_id(std::string_view id) const {
  for (const auto& d : top_)
    if (!d->finished && d->tag == id) return true;
  return false;
}

/* Tween handle */

Tween& Tween::set_ease(Ease ease) {
  if (auto* d = runner_ ? runner_->find(id_) : nullptr) d->ease = ease;
  return *this;
}
Tween& Tween::set_delay(float seconds) {
  if (auto* d = runner_ ? runner_->find(id_) : nullptr) d->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
  return *this;
}
Tween& Tween::set_loops(int count, LoopType type) {
  if (auto* d = runner_ ? runner_->find(id_) : nullptr) {
    d->loops = count < 0 ? -1 : std::max(count, 1);
    d->loop_type = type;
  }
  return *this;
}
Tween& Tween::set_id(std::string id) {
  if (auto* d = runner_ ? runner_->find(id_) : nullptr) d->tag = std::move(id);
  return *this;
}
Tween& Tween::set_unscaled(bool unscaled) {
  if (auto* d = runner_ ? runner_->find(id_) : nullptr) d->unscaled = unscaled;
  return *this;
}
Tween& Tween::on_complete(std::function<void()> fn) {
  if (auto* d = runner_ ? runner_->find(id_) : nullptr) d->on_complete = std::move(fn);
  return *this;
}
bool Tween::is_active() const {
  if (TweenRunner::current() != runner_ || !runner_) return false;
  auto* d = runner_->find(id_);
  if (!d || d->finished) return false;
  for (auto* p = d->parent; p; p = p->parent)
    if (p->finished) return false;
  return true;
}
void Tween::kill(bool complete) {
  if (!is_active()) return;
  auto* d = runner_->find(id_);
  if (d->parent) {
    d->finished = true;  // the sequence skips it from now on
    return;
  }
  runner_->finish(*d, complete);  // freed at the next step: a callback may be iterating now
}
float Tween::duration() const {
  auto* d = runner_ ? runner_->find(id_) : nullptr;
  return d ? d->duration : 0;
}

/* Sequence */

Sequence& Sequence::append(Tween t) {
  TweenRunner* r = tween_.runner_;
  auto* seq = r ? r->find(tween_.id_) : nullptr;
  auto* child = r && t.runner_ == r ? r->find(t.id_) : nullptr;
  if (!seq || !child || child == seq || child->parent) {
    log_warning("tween", "Sequence::append: the tween is not a free tween of this runner; ignored");
    return *this;
  }
  auto it = std::find_if(r->top_.begin(), r->top_.end(), [child](const auto& p) { return p.get() == child; });
  if (it == r->top_.end()) return *this;
  TweenRunner::Data::Item item;
  item.start = seq->duration;
  item.tween = std::move(*it);
  r->top_.erase(it);
  child->parent = seq;
  const double length = child->delay + static_cast<double>(child->duration) * std::max(child->loops, 1);
  seq->items.push_back(std::move(item));
  seq->duration = static_cast<float>(seq->duration + length);
  return *this;
}

Sequence& Sequence::append_interval(float seconds) {
  auto* seq = tween_.runner_ ? tween_.runner_->find(tween_.id_) : nullptr;
  if (seq && std::isfinite(seconds) && seconds > 0) seq->duration += seconds;
  return *this;
}

Sequence& Sequence::append_callback(std::function<void()> fn) {
  auto* seq = tween_.runner_ ? tween_.runner_->find(tween_.id_) : nullptr;
  if (seq) {
    TweenRunner::Data::Item item;
    item.start = seq->duration;
    item.callback = std::move(fn);
    seq->items.push_back(std::move(item));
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
  return r->add(target, nullptr, [from, to, set](float p) { set(lerp(from, to, p)); }, duration);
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
