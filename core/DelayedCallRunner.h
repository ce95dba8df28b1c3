#pragma once
// DelayedCallRunner: calls an action once after a delay of game time, for code that has no
// component of its own or whose component may go away. Reach it through
// DelayedCallRunner::Instance(); it lives across scene loads. Each call schedules an independent
// routine on the runner; none can be cancelled.
#include <functional>

#include "core/SingletonComponent.h"
#include "engine/routine/routine.h"

class DelayedCallRunner : public SingletonComponent<DelayedCallRunner> {
 public:
  // Calls `func` once after `time` seconds of scaled game time (never while the time scale is 0;
  // a delay of 0 or less calls on the next frame). An empty `func` waits and does nothing.
  void PlayAfterTime(float time, std::function<void()> func);

 private:
  engine::Routine WaitThenCall(float time, std::function<void()> func);
};
