/*
 * Waits and then runs an action, held by value in the coroutine's frame so that it outlives the
 * caller's scope.
 */
#include "services/DelayUtils.h"

engine::Routine DelayUtils::WaitThenCall(float time, std::function<void()> func) {
  co_await engine::wait_seconds(time);
  if (func) func();
}
