/*
 * Runs queued work on one thread and posts each result to the main queue. One mutex guards the
 * pending pieces and both flags, but is released while a piece runs, so run() and busy() need not
 * wait for it.
 */
#include "engine/core/background_worker.h"

#include "engine/core/main_queue.h"

namespace engine {

BackgroundWorker::BackgroundWorker(MainQueue& queue) : queue_(queue), thread_([this] { loop(); }) {}

BackgroundWorker::~BackgroundWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void BackgroundWorker::run(Work work) {
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  wake_.notify_one();
}

bool BackgroundWorker::busy() const {
  std::lock_guard lock(mutex_);
  return running_ || !pending_.empty();
}

void BackgroundWorker::loop() {
  for (;;) {
    Work work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      if (stopping_) return;
      work = std::move(pending_.front());
      pending_.pop_front();
      running_ = true;
    }
    // An empty Work gives an empty result instead of throwing.
    std::function<void()> then = work ? work() : nullptr;
    std::lock_guard lock(mutex_);
    // The engine is going: nothing may land in a queue that is about to be dropped.
    if (!stopping_ && then) queue_.post(std::move(then));
    // Cleared after the post under the same lock, so busy() cannot turn false early.
    running_ = false;
  }
}

}  // namespace engine
