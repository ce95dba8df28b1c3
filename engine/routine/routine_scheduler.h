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
  friend struct TimedWait;
  struct Entry {
    RoutineHandle id;
    Routine::Handle coro;
    ObjectId owner_id;             ///< checked against the object table before every resume
    Component* owner = nullptr;    ///< valid while owner_id resolves
    bool has_owner = false;
    bool running = false;
    bool finished = false;
    // A copy of the wait's timing, taken when the routine suspends, so the frame's pass over
    // the entries reads this array and touches a routine's frame only to resume it.
    Wait::Kind kind = Wait::Kind::NONE;
    int64_t after_frame = 0;
    int64_t after_fixed = 0;
    double until = 0;
  };

  RoutineHandle start_handle(Routine::Handle coro, Component* owner, bool has_owner);
  Entry* find(RoutineHandle handle);
  const Entry* find(RoutineHandle handle) const;
  void run(size_t index);
  bool due(const Entry& e, int phase) const;
  static void copy_wait(Entry& e);
  void resume_phase(int phase);
  void stamp(Wait& wait) const;
  void finish(Entry& e);
  void compact();
  static uint64_t owner_key(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.generation; }
  void unlink_owner(const Entry& e);

  const Clock& clock_;
  // Start order, which is also id order (ids only grow and compaction keeps the order), so an id
  // is found by binary search and no map has to be rebuilt when finished entries are dropped.
  std::vector<Entry> entries_;
  // The live routines of each owner, so that stopping an owner costs what it owns.
  std::unordered_map<uint64_t, std::vector<uint64_t>> by_owner_;
  uint64_t next_id_ = 1;
  bool dirty_ = false;
  int depth_ = 0;  ///< nesting of resumes; compaction waits until the outermost returns
};

}  // namespace engine
