#pragma once
// ConsoleScript: runs console lines one after another, each once the line before has finished.
//
// Most commands finish inside execute(). A command that takes frames (a wait, a tap that needs a
// frame to go down and one to come up) calls hold_until() or hold_frames() while it runs; the
// script then runs no further line until the hold is over, checked once a frame from the next
// one on. Lines run at the end of a frame, after drawing, so a screenshot shows what the frame
// drew and touches fed by a line reach the next frame's input.
//
// The script owns no thread: something feeds it lines on the main thread (the app posts standard
// input through the main queue) and says when there will be no more. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

class ConsoleScript {
 public:
  // Runs its lines on `engine`'s frames and console. The engine may outlive the script.
  explicit ConsoleScript(Engine& engine);
  ~ConsoleScript();
  ConsoleScript(const ConsoleScript&) = delete;
  ConsoleScript& operator=(const ConsoleScript&) = delete;

  // The script of the running program, or nullptr.
  static ConsoleScript* current();

  /* FEEDING */
  void push_line(std::string line);
  // No line will follow; `on_finished` runs once the last one has finished.
  void end_input();
  std::function<void()> on_finished;

  /* FOR COMMANDS (while they run) */
  // The next line waits until `done` returns true; it is first asked on the next frame.
  void hold_until(std::function<bool()> done);
  // The next line waits for this many more frames to end (at least one).
  void hold_frames(int frames);
  // The status the program should end with; a later failure does not lower an earlier one.
  void fail(int status);
  int exit_status() const;

  /* STATE */
  bool busy() const;  ///< a line is held or waiting
  // Runs waiting lines until one holds or none is left (the frame does this; tests may too).
  void run_pending();

  struct State;

 private:
  std::shared_ptr<State> state_;
  ConsoleScript* previous_current_ = nullptr;
};

}  // namespace engine
