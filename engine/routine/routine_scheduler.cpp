#include "engine/routine/routine_scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/time/clock.h"

namespace engine {
namespace {
enum Phase { FIXED = 0, UPDATE = 1, END_OF_FRAME = 2 };
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto& p = h.promise();
  // Field by field: most waits carry no condition or operation, and those stay untouched.
  p.wait.kind = wait.kind;
  p.wait.until = wait.until;
  p.wait.other = wait.other;
  if (wait.condition || p.wait.condition) p.wait.condition = std::move(wait.condition);
  if (wait.op || p.wait.op) p.wait.op = std::move(wait.op);
  RoutineScheduler* s = p.scheduler;
  if (!s) return;
  // Seconds are turned into a clock reading now, so that the wait measures from this frame.
  s->stamp(p.wait);
}

void TimedWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  Wait& w = h.promise().wait;
  w.kind = kind;
  w.until = seconds;
  w.other = {};
  if (w.condition) w.condition = nullptr;
  if (w.op) w.op = nullptr;
  if (RoutineScheduler* s = h.promise().scheduler) s->stamp(w);
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
  auto& p = parent.promise();
  RoutineScheduler* s = p.scheduler;
  if (!s) return false;
  const RoutineScheduler::Entry* me = s->find(p.self);
  const bool has_owner = me && me->has_owner;
  Component* owner = has_owner && object_table::resolve(me->owner_id) ? me->owner : nullptr;
  started = s->start_handle(child, owner, has_owner);
  child = {};
  if (!s->is_running(started)) return false;  // the child finished without waiting
  p.wait.kind = Wait::Kind::ROUTINE;
  p.wait.until = 0;
  p.wait.other = started;
  p.wait.condition = nullptr;
  p.wait.op = nullptr;
  s->stamp(p.wait);
  return true;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.coro) e.coro.destroy();
}

void RoutineScheduler::stamp(Wait& w) const {
  w.after_frame = clock_.frame_count();
  w.after_fixed = clock_.fixed_step_count();
  if (w.kind == Wait::Kind::SCALED_SECONDS) w.until += clock_.time_precise();
  if (w.kind == Wait::Kind::REAL_SECONDS) w.until += clock_.unscaled_time_precise();
}

RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
  if (!routine.valid()) return {};
  return start_handle(routine.release(), owner, owner != nullptr);
}

RoutineHandle RoutineScheduler::start_handle(Routine::Handle coro, Component* owner, bool has_owner) {
  if (!coro) return {};
  if (has_owner && (!owner || !owner->can_run_routines())) {
    const std::string who = owner ? owner->type_name() + " on " + owner->node()->describe() : "a destroyed component";
    log_warning("routine", "cannot start a routine on " + who + ": it is inactive or destroyed");
    coro.destroy();
    return {};
  }
  RoutineHandle id{next_id_++};
  coro.promise().scheduler = this;
  coro.promise().self = id;
  Entry e;
  e.id = id;
  e.coro = coro;
  e.has_owner = has_owner;
  if (has_owner) {
    e.owner = owner;
    e.owner_id = owner->id();
    by_owner_[owner_key(e.owner_id)].push_back(id.id);
  }
  entries_.push_back(e);
  run(entries_.size() - 1);
  return id;
}

RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle h) {
  return const_cast<Entry*>(std::as_const(*this).find(h));
}

const RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle h) const {
  if (!h) return nullptr;
  auto it = std::lower_bound(entries_.begin(), entries_.end(), h.id,
                             [](const Entry& e, uint64_t id) { return e.id.id < id; });
  return it != entries_.end() && it->id == h ? &*it : nullptr;
}

void RoutineScheduler::run(size_t index) {
  entries_[index].running = true;
  Routine::Handle coro = entries_[index].coro;
  ++depth_;
  coro.resume();
  --depth_;
  // The vector may have grown while the routine ran; re-read by index.
  Entry& e = entries_[index];
  e.running = false;
  if (e.finished || coro.done()) {
    finish(e);
  } else {
    copy_wait(e);
  }
}

void RoutineScheduler::copy_wait(Entry& e) {
  const Wait& w = e.coro.promise().wait;
  e.kind = w.kind;
  e.after_frame = w.after_frame;
  e.after_fixed = w.after_fixed;
  e.until = w.until;
}

void RoutineScheduler::finish(Entry& e) {
  if (!e.finished) unlink_owner(e);
  e.finished = true;
  dirty_ = true;
  // Last: destroying the frame runs destructors of its locals, which may start routines and
  // move entries_.
  Routine::Handle coro = e.coro;
  e.coro = {};
  if (coro) coro.destroy();
}

void RoutineScheduler::unlink_owner(const Entry& e) {
  if (!e.has_owner) return;
  auto it = by_owner_.find(owner_key(e.owner_id));
  if (it == by_owner_.end()) return;
  auto& ids = it->second;
  auto at = std::find(ids.begin(), ids.end(), e.id.id);
  if (at != ids.end()) {
    *at = ids.back();
    ids.pop_back();
  }
  if (ids.empty()) by_owner_.erase(it);
}

void RoutineScheduler::stop(RoutineHandle handle) {
  Entry* e = find(handle);
  if (!e || e->finished) return;
  if (e->running) {
    unlink_owner(*e);
    e->finished = true;  // destroyed once it suspends; it is on the call stack now
    return;
  }
  finish(*e);
}

void RoutineScheduler::stop_all(const Component* owner) {
  if (!owner) return;
  // Take the owner's list first (each stop would unlink from it). Destroying a frame runs its
  // locals' destructors, which may start another routine for this owner: go round until none is left.
  for (auto it = by_owner_.find(owner_key(owner->id())); it != by_owner_.end();
       it = by_owner_.find(owner_key(owner->id()))) {
    const std::vector<uint64_t> ids = std::move(it->second);
    by_owner_.erase(it);
    for (uint64_t id : ids) {
      Entry* e = find(RoutineHandle{id});
      if (!e || e->finished) continue;
      e->finished = true;  // already unlinked
      dirty_ = true;
      if (!e->running && e->coro) {
        Routine::Handle coro = e->coro;
        e->coro = {};
        coro.destroy();
      }
    }
  }
}

bool RoutineScheduler::is_running(RoutineHandle handle) const {
  const Entry* e = find(handle);
  return e && !e->finished;
}

size_t RoutineScheduler::running_count() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (!e.finished) ++n;
  return n;
}

bool RoutineScheduler::due(const Entry& w, int phase) const {
  const bool later_frame = clock_.frame_count() > w.after_frame;
  switch (w.kind) {
    case Wait::Kind::FIXED_STEP: return phase == FIXED && clock_.fixed_step_count() > w.after_fixed;
    case Wait::Kind::END_OF_FRAME: return phase == END_OF_FRAME;
    default: break;
  }
  if (phase != UPDATE || !later_frame) return false;
  switch (w.kind) {
    case Wait::Kind::NONE:
    case Wait::Kind::NEXT_FRAME: return true;
    case Wait::Kind::SCALED_SECONDS: return clock_.time_precise() + 1e-9 >= w.until;
    case Wait::Kind::REAL_SECONDS: return clock_.unscaled_time_precise() + 1e-9 >= w.until;
    case Wait::Kind::CONDITION: {
      const Wait& full = w.coro.promise().wait;
      return !full.condition || full.condition();
    }
    case Wait::Kind::ROUTINE: return !is_running(w.coro.promise().wait.other);
    case Wait::Kind::ASYNC: {
      const Wait& full = w.coro.promise().wait;
      return !full.op || full.op->done;
    }
    default: return false;
  }
}

void RoutineScheduler::resume_phase(int phase) {
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.finished || e.running) continue;
    // An owner that is disabled, deactivated or destroyed stops its routines at that moment
    // (stop_all); the table lookup is a cheap guard against a dead owner all the same.
    if (e.has_owner && !object_table::resolve(e.owner_id)) {
      finish(e);
      continue;
    }
    if (due(e, phase)) run(i);
  }
  if (depth_ == 0 && dirty_) compact();
}

void RoutineScheduler::resume_fixed_step() { resume_phase(FIXED); }
void RoutineScheduler::resume_update() { resume_phase(UPDATE); }
void RoutineScheduler::resume_end_of_frame() { resume_phase(END_OF_FRAME); }

void RoutineScheduler::compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.finished; });
  dirty_ = false;
}

}  // namespace engine
