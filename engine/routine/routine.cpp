#include "engine/routine/routine.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/log/log.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/time/clock.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // The routine ends here; the frame goes on.
  try {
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

WaitAwaiter next_frame() { return {make_wait(Wait::Kind::NEXT_FRAME)}; }
WaitAwaiter end_of_frame() { return {make_wait(Wait::Kind::END_OF_FRAME)}; }
WaitAwaiter next_fixed_step() { return {make_wait(Wait::Kind::FIXED_STEP)}; }
WaitAwaiter wait_seconds(float s) {
  Wait w = make_wait(Wait::Kind::SCALED_SECONDS);
  w.until = std::isfinite(s) ? s : 0;
  return {std::move(w)};
}
WaitAwaiter wait_real_seconds(float s) {
  Wait w = make_wait(Wait::Kind::REAL_SECONDS);
  w.until = std::isfinite(s) ? s : 0;
  return {std::move(w)};
}
WaitAwaiter wait_until(std::function<bool()> c) {
  Wait w = make_wait(Wait::Kind::CONDITION);
  w.condition = std::move(c);
  return {std::move(w)};
}
WaitAwaiter wait_while(std::function<bool()> c) {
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
