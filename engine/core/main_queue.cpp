/*
 * Keeps posted functions in a mutex-guarded list until drain() takes them.
 */
#include "engine/core/main_queue.h"

namespace engine {

void MainQueue::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(fn));
}

void MainQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping lets the batch run unlocked, so a function may call post() without deadlocking.
    batch.swap(pending_);
  }
  for (auto& fn : batch)
    if (fn) fn();
}

bool MainQueue::empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

}  // namespace engine
