#pragma once
// BackgroundWorker: runs long pieces of work (parsing a large answer, say) on a thread of its
// own, one after another, so the frames go on meanwhile. Each piece returns what is to be done
// with its result, and that runs on the main thread through the engine's main queue, on a later
// frame.
//
// The work must touch nothing of the engine, the scene or the preferences store (logging is
// fine). Destroying the worker drops the pieces not started and waits for the running one; its
// result is then never handed over.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class MainQueue;

class BackgroundWorker {
 public:
  // Runs on the worker; the function it returns (may be empty) runs on the main thread.
  using Work = std::function<std::function<void()>()>;

  explicit BackgroundWorker(MainQueue& queue);  ///< queue: not owned, must outlive the worker
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Queues work; main thread only.
  void run(Work work);
  // True from run() until the last piece queued has ended and its result is in the main queue.
  bool busy() const;

 private:
  void loop();

  MainQueue& queue_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Work> pending_;
  bool running_ = false;  ///< a piece taken from pending_ whose result is not yet posted
  bool stopping_ = false;
  std::thread thread_;  ///< last, so it starts once everything it reads is made
};

}  // namespace engine
