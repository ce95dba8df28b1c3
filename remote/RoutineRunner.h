#pragma once
// RoutineRunner: runs a routine for code that has no component of its own (static helpers). Each
// routine gets a throw-away host, a scene object of its own that survives scene loads and goes
// away once the routine has ended, so a scene change never cuts the routine short.
//
// RoutineHost is that host: one per routine, no fields, destroyed at the end of the frame in
// which its routine ended. Main thread only.
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class RoutineHost : public engine::Component {
 public:
  // Starts `routine` on this host and returns the handle of the wrapper that ends the host with it.
  engine::RoutineHandle ProcessWork(engine::Routine routine);

 protected:
  void on_create() override;

 private:
  engine::Routine DestroyWhenComplete(engine::Routine routine);
};

class RoutineRunner {
 public:
  static constexpr const char* HOST_NAME = "RoutineHost";

  // Runs `routine` on a new host; the handle reads as ended once the routine (and so the host) has.
  static engine::RoutineHandle StartRoutine(engine::Routine routine);
};
