#pragma once
// DelayUtils: a routine that waits and then runs an action, for callers that want a one-off
// delayed step without writing a routine of their own:
//   component->start_routine(DelayUtils::WaitThenCall(0.1f, [] { ... }));
// The wait is in scaled game time, so it stands still while the time scale is 0. Even a wait of
// 0 runs the action on a later frame, never inside start_routine. The routine belongs to the
// component that starts it: disabled or destroyed before the wait ends, the action never runs.
#include <functional>

#include "engine/routine/routine.h"

class DelayUtils {
 public:
  // A routine that waits `time` scaled seconds, then runs `func` when it is set. Start it on a
  // component; an empty `func` ends the routine quietly after the wait.
  static engine::Routine WaitThenCall(float time, std::function<void()> func);
  // The same routine under the name the results screen uses.
  static engine::Routine waitThenRun(float seconds, std::function<void()> action) {
    return WaitThenCall(seconds, std::move(action));
  }
};
