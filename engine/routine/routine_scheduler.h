#pragma once
// Keeps the running routines and resumes them at the frame's routine steps.
#include <cstdint>
#include <vector>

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
  void stop_all(Component* owner);
  bool is_running(RoutineHandle handle) const;
  size_t running_count() const;

  /* FRAME STEPS */
  void resume_fixed_step();
  void resume_update();  ///< next-frame, seconds, condition, routine and async waits
  void resume_end_of_frame();

 private:
  friend struct Routine::ChildAwaiter;
  friend struct WaitAwaiter;
  friend struct TimedWait;
  struct Entry {
    Routine::Handle coro;
    uint32_t slot = 0;  ///< this routine's slot (its handle, its place in the owner's list)
    bool has_owner = false;
    bool running = false;
    bool finished = false;
    Component* owner = nullptr;  ///< alive while the entry is unfinished: its death stops the entry
    // The wait's timing, stamped when the routine suspends, so the frame's pass over the entries
    // reads this array and touches a routine's frame only to resume it.
    Wait::Kind kind = Wait::Kind::NONE;
    int64_t after_frame = 0;
    int64_t after_fixed = 0;
    double until = 0;
  };
  // A handle is a slot and the slot's generation: the generation moves on when the routine
  // ends, so an old handle reads as ended and a handle is found without a search.
  struct Slot {
    uint32_t generation = 1;
    uint32_t index = 0;           ///< into entries_, while live
    uint32_t prev = 0, next = 0;  ///< the owner's other routines (0: none)
    bool live = false;
  };

  RoutineHandle start_handle(Routine::Handle coro, Component* owner, bool has_owner);
  Entry* find(RoutineHandle handle);
  const Entry* find(RoutineHandle handle) const;
  void run(size_t index);
  bool due(const Entry& e, int phase) const;
  void copy_wait(Entry& e);
  void count_wait(Wait::Kind kind, int change);
  void resume_phase(int phase);
  // Ends the entry's handle and owner link; the frame is destroyed by the caller.
  void release(Entry& e);
  void finish(Entry& e);
  void compact();
  void unlink_owner(const Entry& e);

  const Clock& clock_;
  // Start order, which is the order routines resume in; finished entries are dropped at the end of
  // a pass and the slots told where their entries moved.
  std::vector<Entry> entries_;
  std::vector<Slot> slots_{Slot{}};  // slot 0 stays empty, so no handle is 0
  std::vector<uint32_t> free_slots_;
  // How many entries wait for a fixed step or for the end of the frame: those passes are skipped
  // while nothing waits for them, which is most frames.
  size_t waiting_fixed_ = 0, waiting_end_ = 0;
  bool dirty_ = false;
  int depth_ = 0;  ///< nesting of resumes; compaction waits until the outermost returns
};

}  // namespace engine
