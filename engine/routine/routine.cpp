/*
 * Creates and frees routine frames and builds the waits that a routine can co_await. A Routine
 * destroys the frame it still holds, while release() empties its handle, so a frame handed to the
 * scheduler is not destroyed twice. The factories fill a Wait, and WaitAwaiter moves it into the
 * promise when the routine suspends.
 */
#include "engine/routine/routine.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/log/log.h"
#include "engine/routine/frame_pool.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/time/clock.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t size) { return frame_pool::allocate(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  frame_pool::release(frame, size);
}

void Routine::promise_type::unhandled_exception() {
  // The routine ends here; the frame goes on.
  try {
    // Rethrowing the current exception lets the clauses below sort it by type. Swallowing it there
    // takes the coroutine to its final suspend, where done() is true.
    throw;
  } catch (const std::exception& e) {
    log_error("routine", std::string("a routine ended with an exception: ") + e.what());
  } catch (...) {
    log_error("routine", "a routine ended with an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {
Wait make_wait(Wait::Kind kind) {
  Wait w;
  w.kind = kind;
  return w;
}
}  // namespace

TimedWait::operator WaitAwaiter() const {
  Wait w = make_wait(kind);
  w.until = seconds;
  return {std::move(w)};
}

void TimedWait::drop_extras(Routine::promise_type& p) noexcept {
  p.extras->condition = nullptr;
  p.extras->op = nullptr;
  p.wait_has_extras = false;
}

WaitAwaiter wait_until(std::function<bool()> c) {
  Wait w = make_wait(Wait::Kind::CONDITION);
  w.condition = std::move(c);
  return {std::move(w)};
}
WaitAwaiter wait_while(std::function<bool()> c) {
  // An empty condition counts as false and ends the wait at its first check; calling an empty
  // std::function would throw.
  return wait_until([c = std::move(c)] { return !c || !c(); });
}
WaitAwaiter wait_for(RoutineHandle r) {
  Wait w = make_wait(Wait::Kind::ROUTINE);
  w.other = r;
  return {std::move(w)};
}
WaitAwaiter wait_for(AsyncOpPtr op) {
  Wait w = make_wait(Wait::Kind::ASYNC);
  w.op = std::move(op);
  return {std::move(w)};
}

}  // namespace engine
