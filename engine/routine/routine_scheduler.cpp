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

uint32_t slot_of(RoutineHandle h) { return static_cast<uint32_t>(h.id & 0xffffffffu); }
uint32_t generation_of(RoutineHandle h) { return static_cast<uint32_t>(h.id >> 32); }
}  // namespace

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto& p = h.promise();
  p.wait_kind = wait.kind;
  p.wait_until = wait.until;
  p.wait_other = wait.other;
  // Most waits carry no condition or operation; those leave the extras alone.
  if (wait.condition || wait.op || p.wait_has_extras) {
    if (!p.extras) p.extras = std::make_unique<WaitExtras>();
    p.extras->condition = std::move(wait.condition);
    p.extras->op = std::move(wait.op);
    p.wait_has_extras = p.extras->condition || p.extras->op;
  }
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
  auto& p = parent.promise();
  RoutineScheduler* s = p.scheduler;
  if (!s) return false;
  const RoutineScheduler::Entry* me = s->find(p.self);
  const bool has_owner = me && me->has_owner;
  Component* owner = has_owner && me->owner->is_alive() ? me->owner : nullptr;
  started = s->start_handle(child, owner, has_owner);
  child = {};
  if (!s->is_running(started)) return false;  // the child finished without waiting
  p.wait_kind = Wait::Kind::ROUTINE;
  p.wait_until = 0;
  p.wait_other = started;
  if (p.wait_has_extras) {
    p.extras->condition = nullptr;
    p.extras->op = nullptr;
    p.wait_has_extras = false;
  }
  return true;
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e.finished) continue;
    // Owners outliving the scheduler must not reach back into it.
    if (e.has_owner) {
      e.owner->first_routine_ = 0;
      e.owner->routine_scheduler_ = nullptr;
    }
  }
  for (auto& e : entries_)
    if (e.coro) e.coro.destroy();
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
  uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
    // Ending routines must not allocate: a teardown ends them by the thousand, and every large
    // allocation in the middle of that makes the allocator sweep all it was just given back.
    free_slots_.reserve(slots_.capacity());
  }
  Slot& s = slots_[slot];
  s.live = true;
  s.index = static_cast<uint32_t>(entries_.size());
  s.prev = 0;
  s.next = 0;
  const RoutineHandle id{(static_cast<uint64_t>(s.generation) << 32) | slot};
  coro.promise().scheduler = this;
  coro.promise().self = id;
  Entry e;
  e.coro = coro;
  e.slot = slot;
  e.has_owner = has_owner;
  if (has_owner) {
    e.owner = owner;
    if (owner->routine_scheduler_ != this) {
      owner->routine_scheduler_ = this;
      owner->first_routine_ = 0;
    }
    s.next = owner->first_routine_;
    if (s.next) slots_[s.next].prev = slot;
    owner->first_routine_ = slot;
  }
  entries_.push_back(e);
  run(entries_.size() - 1);
  return id;
}

RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle h) {
  return const_cast<Entry*>(std::as_const(*this).find(h));
}

const RoutineScheduler::Entry* RoutineScheduler::find(RoutineHandle h) const {
  const uint32_t slot = slot_of(h);
  if (slot == 0 || slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  return s.live && s.generation == generation_of(h) ? &entries_[s.index] : nullptr;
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
  if (e.finished) {
    // Stopped while it ran: its handle has ended already; the frame goes now that it is suspended.
    e.coro = {};
    coro.destroy();
  } else if (coro.done()) {
    finish(e);
  } else {
    copy_wait(e);
  }
}

void RoutineScheduler::count_wait(Wait::Kind kind, int change) {
  if (kind == Wait::Kind::FIXED_STEP) waiting_fixed_ += static_cast<size_t>(change);
  if (kind == Wait::Kind::END_OF_FRAME) waiting_end_ += static_cast<size_t>(change);
}

void RoutineScheduler::copy_wait(Entry& e) {
  // Every suspension happens inside run(), so the clock read here is the one of the frame the
  // routine waited in: the wait measures from this frame.
  const Routine::promise_type& p = e.coro.promise();
  if (e.kind != p.wait_kind) {
    count_wait(e.kind, -1);
    count_wait(p.wait_kind, +1);
  }
  e.kind = p.wait_kind;
  e.after_frame = clock_.frame_count();
  e.after_fixed = clock_.fixed_step_count();
  e.until = p.wait_until;
  if (e.kind == Wait::Kind::SCALED_SECONDS) e.until += clock_.time_precise();
  if (e.kind == Wait::Kind::REAL_SECONDS) e.until += clock_.unscaled_time_precise();
}

void RoutineScheduler::release(Entry& e) {
  unlink_owner(e);
  count_wait(e.kind, -1);
  e.finished = true;
  dirty_ = true;
  Slot& s = slots_[e.slot];
  s.live = false;
  ++s.generation;  // every handle to it now reads as ended
  if (s.generation == 0) s.generation = 1;
  free_slots_.push_back(e.slot);
}

void RoutineScheduler::finish(Entry& e) {
  if (!e.finished) release(e);
  // Last: destroying the frame runs destructors of its locals, which may start routines and
  // move entries_.
  Routine::Handle coro = e.coro;
  e.coro = {};
  if (coro) coro.destroy();
}

void RoutineScheduler::unlink_owner(const Entry& e) {
  if (!e.has_owner) return;
  const Slot& s = slots_[e.slot];
  if (s.prev) {
    slots_[s.prev].next = s.next;
  } else if (e.owner->first_routine_ == e.slot) {
    e.owner->first_routine_ = s.next;
  }
  if (s.next) slots_[s.next].prev = s.prev;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  Entry* e = find(handle);
  if (!e || e->finished) return;
  if (e->running) {
    release(*e);  // destroyed once it suspends; it is on the call stack now
    return;
  }
  finish(*e);
}

void RoutineScheduler::stop_all(Component* owner) {
  if (!owner || owner->routine_scheduler_ != this) return;
  // Destroying a frame runs its locals' destructors, which may start another routine for this
  // owner: go on until its list is empty. A running routine is only released; run() frees it.
  while (uint32_t slot = owner->first_routine_) {
    Entry& e = entries_[slots_[slot].index];
    if (e.running) {
      release(e);
    } else {
      finish(e);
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

inline bool RoutineScheduler::due(const Entry& w, int phase) const {
  switch (w.kind) {
    case Wait::Kind::FIXED_STEP:
      return phase == FIXED && clock_.fixed_step_count() > w.after_fixed;
    case Wait::Kind::END_OF_FRAME:
      return phase == END_OF_FRAME;
    default:
      break;
  }
  if (phase != UPDATE || clock_.frame_count() <= w.after_frame) return false;
  switch (w.kind) {
    case Wait::Kind::NONE:
    case Wait::Kind::NEXT_FRAME:
      return true;
    case Wait::Kind::SCALED_SECONDS:
      return clock_.time_precise() + 1e-9 >= w.until;
    case Wait::Kind::REAL_SECONDS:
      return clock_.unscaled_time_precise() + 1e-9 >= w.until;
    case Wait::Kind::CONDITION: {
      const Routine::promise_type& p = w.coro.promise();
      return !p.wait_has_extras || !p.extras->condition || p.extras->condition();
    }
    case Wait::Kind::ROUTINE:
      return !is_running(w.coro.promise().wait_other);
    case Wait::Kind::ASYNC: {
      const Routine::promise_type& p = w.coro.promise();
      return !p.wait_has_extras || !p.extras->op || p.extras->op->done;
    }
    default:
      return false;
  }
}

void RoutineScheduler::resume_phase(int phase) {
  // An owner that is disabled, deactivated or destroyed stops its routines at that moment, so
  // the pass looks at nothing but the entries themselves.
  constexpr size_t kAhead = 8;  // frames are asked for a few entries ahead of their resume
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n && entries_[i + kAhead].coro) __builtin_prefetch(entries_[i + kAhead].coro.address());
    Entry& e = entries_[i];
    if (e.finished || e.running) continue;
    if (due(e, phase)) run(i);
  }
  if (depth_ == 0 && dirty_) compact();
}

void RoutineScheduler::resume_fixed_step() {
  if (waiting_fixed_) resume_phase(FIXED);
}
void RoutineScheduler::resume_update() { resume_phase(UPDATE); }
void RoutineScheduler::resume_end_of_frame() {
  if (waiting_end_) resume_phase(END_OF_FRAME);
}

void RoutineScheduler::compact() {
  size_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].finished) continue;
    if (out != i) entries_[out] = entries_[i];
    slots_[entries_[out].slot].index = static_cast<uint32_t>(out);
    ++out;
  }
  entries_.resize(out);
  dirty_ = false;
}

}  // namespace engine
