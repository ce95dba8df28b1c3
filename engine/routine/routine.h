#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine blink(Node* n) {
//     for (;;) { n->set_active(!n->active_self()); co_await wait_seconds(0.5f); }
//   }
//   component->start_routine(blink(node));
//
// start_routine runs the body at once up to its first wait. Every wait resumes on a later frame,
// a wait of 0 seconds included. A routine stops when it returns, when it is stopped by handle,
// and when its owner is disabled or destroyed. A routine must not capture raw pointers to
// objects that can die while it waits; hold Handles and check them after each co_await.
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/async_op.h"

namespace engine {

class Component;
class RoutineScheduler;

struct RoutineHandle {
  uint64_t id = 0;  ///< 0: none
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct Wait {
  enum class Kind : uint8_t {
    NONE,
    NEXT_FRAME,
    END_OF_FRAME,
    FIXED_STEP,
    SCALED_SECONDS,
    REAL_SECONDS,
    CONDITION,
    ROUTINE,
    ASYNC
  };
  Kind kind = Kind::NONE;
  double until = 0;  ///< seconds to wait (seconds waits), counted from the frame it starts in
  std::function<bool()> condition;
  RoutineHandle other;
  AsyncOpPtr op;
};

// The rarer parts of a wait, kept out of the routine's frame so that the frame a routine is
// resumed through stays small.
struct WaitExtras {
  std::function<bool()> condition;
  AsyncOpPtr op;
};

class Routine {
 public:
  struct promise_type {
    // The wait now pending, read by the scheduler when the routine suspends.
    Wait::Kind wait_kind = Wait::Kind::NONE;
    bool wait_has_extras = false;  ///< extras holds a condition or operation
    double wait_until = 0;
    RoutineHandle wait_other;
    RoutineScheduler* scheduler = nullptr;
    RoutineHandle self;
    std::unique_ptr<WaitExtras> extras;  ///< made by the first condition or operation wait
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  // Gives up ownership of the coroutine (the scheduler takes it).
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // co_await on a routine runs it as a child with the same owner and resumes when it ends.
  struct ChildAwaiter {
    Handle child;
    RoutineHandle started;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{release(), {}}; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/* WAITS (use with co_await inside a Routine) */
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

// The frame and time waits carry no callable or operation: a small awaiter of their own keeps
// the most common co_await free of std::function and shared_ptr work.
// Inline, with the clock reading left to the scheduler when the routine is back in its hands.
struct TimedWait {
  Wait::Kind kind = Wait::Kind::NEXT_FRAME;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    Routine::promise_type& p = h.promise();
    p.wait_kind = kind;
    p.wait_until = seconds;
    if (p.wait_has_extras) drop_extras(p);
  }
  void await_resume() const noexcept {}
  operator WaitAwaiter() const;  // for code that keeps waits of mixed kinds

 private:
  // Lets go of an earlier wait's condition or operation (and what they capture) at once.
  static void drop_extras(Routine::promise_type& p) noexcept;
};

inline TimedWait next_frame() { return {Wait::Kind::NEXT_FRAME, 0}; }
inline TimedWait end_of_frame() { return {Wait::Kind::END_OF_FRAME, 0}; }
inline TimedWait next_fixed_step() { return {Wait::Kind::FIXED_STEP, 0}; }
// Frozen while the time scale is 0.
inline TimedWait wait_seconds(float scaled_seconds) {
  return {Wait::Kind::SCALED_SECONDS, std::isfinite(scaled_seconds) ? scaled_seconds : 0};
}
// Real (unscaled) time.
inline TimedWait wait_real_seconds(float seconds) {
  return {Wait::Kind::REAL_SECONDS, std::isfinite(seconds) ? seconds : 0};
}
WaitAwaiter wait_until(std::function<bool()> condition);  ///< checked once a frame, from the next one
WaitAwaiter wait_while(std::function<bool()> condition);
WaitAwaiter wait_for(RoutineHandle routine);  ///< resumes once that routine has ended or stopped
WaitAwaiter wait_for(AsyncOpPtr op);          ///< resumes once op->done

}  // namespace engine
