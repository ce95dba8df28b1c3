#pragma once
// ConsoleReader: reads debug console lines from standard input on a thread of its own and posts
// each one through the engine's MainQueue to `on_line`, so lines reach the game on the main
// thread between frames.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class MainQueue;
}

namespace tapfall_app {

class ConsoleReader {
 public:
  // Starts reading at once; lines go to `on_line` through `queue` (weak: see the destructor).
  // `on_end`, when set, is posted after the last line once standard input ends.
  ConsoleReader(engine::MainQueue& queue, std::function<void(std::string)> on_line, std::function<void()> on_end = {});
  // Cuts the link to the queue, so the queue may go; the reading thread may be blocked in a read
  // of standard input and is left to end with the process, dropping what it reads.
  ~ConsoleReader();
  ConsoleReader(const ConsoleReader&) = delete;
  ConsoleReader& operator=(const ConsoleReader&) = delete;

  struct Link;

 private:
  std::shared_ptr<Link> link_;
};

}  // namespace tapfall_app
