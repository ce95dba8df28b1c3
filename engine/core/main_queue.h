#pragma once
// Hands work from worker threads (HTTP, audio loading, console input) to the main thread.
// post() may be called from any thread; drain() runs on the main thread once a frame, and only
// what was posted before the drain began runs in it, so a result never lands in the frame
// that is still handing out the work that produced it.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainQueue {
 public:
  void post(std::function<void()> fn);
  // Runs everything posted so far, in posting order; work posted meanwhile waits for the next drain.
  void drain();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
