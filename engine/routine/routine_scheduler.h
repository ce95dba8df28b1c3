#pragma once
// Keeps the running routines and resumes them at the frame's routine steps.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class Clock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine owned by `owner` (nullptr: owned by nobody) and runs it up to its first wait.
  RoutineHandle start(Routine routine, Component* owner);
  void stop(RoutineHandle handle);
  void stop_all(const Component* owner);
  bool is_running(RoutineHandle handle) const;
  size_t running_count() const;

  /* FRAME STEPS */
  void resume_fixed_step();
  void resume_update();   ///< next-frame, seconds, condition, routine and async waits
  void resume_end_of_frame();

 private:
  friend struct Routine::ChildAwaiter;
  friend struct WaitAwaiter;
  struct Entry {
    RoutineHandle id;
    Routine::Handle coro;
    Handle<Component> owner;
    bool has_owner = false;
    bool running = false;
    bool finished = false;
  };

  RoutineHandle start_handle(Routine::Handle coro, Component* owner, bool has_owner);
  Entry* find(RoutineHandle handle);
  const Entry* find(RoutineHandle handle) const;
  void run(size_t index);
  bool due(const Entry& e, int phase) const;
  void resume_phase(int phase);
  void stamp(Wait& wait) const;
  void finish(Entry& e);
  void compact();

  const Clock& clock_;
  std::vector<Entry> entries_;
  std::unordered_map<uint64_t, size_t> index_;  ///< id -> position in entries_
  uint64_t next_id_ = 1;
  bool dirty_ = false;
  int depth_ = 0;  ///< nesting of resumes; compaction waits until the outermost returns
};

}  // namespace engine
