#include "core/DelayedCallRunner.h"

void DelayedCallRunner::PlayAfterTime(float time, std::function<void()> func) {
  start_routine(WaitThenCall(time, std::move(func)));
}

engine::Routine DelayedCallRunner::WaitThenCall(float time, std::function<void()> func) {
  // The routine belongs to this component and stops with it, so `this` is never used after death.
  co_await engine::wait_seconds(time);
  if (func) func();
}
