#include "engine/routine/routine_scheduler.h"

#include <algorithm>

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
  p.wait = std::move(wait);
  RoutineScheduler* s = p.scheduler;
  if (!s) return;
  // Seconds are turned into a clock reading now, so that the wait measures from this frame.
  s->stamp(p.wait);
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
  auto& p = parent.promise();
  RoutineScheduler* s = p.scheduler;
  if (!s) return false;
  const RoutineScheduler::Entry* me = s->find(p.self);
  Component* owner = me && me->has_owner ? me->owner.get() : nullptr;
  started = s->start_handle(child, owner, me && me->has_owner);
  child = {};
  if (!s->is_running(started)) return false;  // the child finished without waiting
  p.wait = Wait{};
  p.wait.kind = Wait::Kind::ROUTINE;
  p.wait.other = started;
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
  entries_.push_back(Entry{id, coro, Handle<Component>(owner), has_owner, false, false});
  index_[id.id] = entries_.size() - 1;
  run(entries_.size() - 1);
  return id;
}

RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle h) {
  auto it = index_.find(h.id);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

const RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle h) const {
  auto it = index_.find(h.id);
  return it == index_.end() ? nullptr : &entries_[it->second];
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
  if (e.finished || coro.done()) finish(e);
}

void RoutineScheduler::finish(Entry& e) {
  if (e.coro) {
    Routine::Handle coro = e.coro;
    e.coro = {};
    coro.destroy();
  }
  e.finished = true;
  dirty_ = true;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  Entry* e = find(handle);
  if (!e || e->finished) return;
  if (e->running) {
    e->finished = true;  // destroyed once it suspends; it is on the call stack now
    return;
  }
  finish(*e);
}

void RoutineScheduler::stop_all(const Component* owner) {
  if (!owner) return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.finished || !e.has_owner) continue;
    // A dead owner's handle reads none, so compare ids rather than pointers.
    if (e.owner.id() == owner->id()) stop(e.id);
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

bool RoutineScheduler::due(const Entry& e, int phase) const {
  const Wait& w = e.coro.promise().wait;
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
    case Wait::Kind::CONDITION: return !w.condition || w.condition();
    case Wait::Kind::ROUTINE: return !is_running(w.other);
    case Wait::Kind::ASYNC: return !w.op || w.op->done;
    default: return false;
  }
}

void RoutineScheduler::resume_phase(int phase) {
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.finished || e.running) continue;
    if (e.has_owner) {
      Component* owner = e.owner.get();
      if (!owner || !owner->can_run_routines()) {
        finish(e);
        continue;
      }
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
  index_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].id.id] = i;
  dirty_ = false;
}

}  // namespace engine
