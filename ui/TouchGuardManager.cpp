/*
 * Raises and lowers a guard that disables the event system, with a list of keys deciding how long
 * it lasts. Guard adds a key, Clear removes one, and both a last Clear and the timer in on_update
 * end in ResetGuard, which restores input and empties the list.
 */
#include "ui/TouchGuardManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "ui/CollectionUtils.h"

namespace {
constexpr const char* TAG = "TouchGuard";

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

void TouchGuardManager::InitEventSystem() {
  // Stored before ResetGuard, which re-enables input through this pointer.
  currentEventSystem_ = engine::EventSystem::current();
  ResetGuard();
}

void TouchGuardManager::SetEventSystemEnabled(bool enabled) {
  // The engine's event system lives as long as the engine, and so does this component; the
  // check against current() covers a test that swapped engines.
  if (currentEventSystem_ && currentEventSystem_ == engine::EventSystem::current())
    currentEventSystem_->set_enabled(enabled);
  else engine::log_warning(TAG, "_currentEventSystemがnullです!");
}

void TouchGuardManager::ResetGuard() {
  isGuarded_ = false;
  SetEventSystemEnabled(true);
  guardKeys_.clear();
}

void TouchGuardManager::Guard(const std::string& key) {
  if (isPaused_) return;
  isGuarded_ = true;
  // Every new guard restarts the clock, so repeated keyless guards keep extending the block.
  guardElapsed_ = 0;
  SetEventSystemEnabled(false);
  // A key is held once however often it is raised, so one Clear releases it.
  if (!key.empty() && std::find(guardKeys_.begin(), guardKeys_.end(), key) == guardKeys_.end()) {
    guardKeys_.push_back(key);
    engine::log_warning(TAG, "TOUCH GUARDING WITH KEY. key = " + lower(key));
  }
  engine::log_warning(TAG, "TOUCH GUARDING...");
}

// With keys a and b held, Clear(a) leaves b and returns early; Clear(b) then empties the list and
// lowers the guard. With no keys held, any call lowers it.
void TouchGuardManager::Clear(const std::string& key) {
  std::string cleared = key;
  if (CollectionUtils::IsNullOrEmpty(&guardKeys_)) {
    cleared.clear();
  } else {
    auto it = std::find(guardKeys_.begin(), guardKeys_.end(), key);
    if (it != guardKeys_.end()) guardKeys_.erase(it);
    else cleared.clear();
    if (!guardKeys_.empty()) return;
  }
  ResetGuard();
  engine::log_warning(TAG,
                      cleared.empty() ? "- TOUCH GUARD IS CLEARED" : "- TOUCH GUARD IS CLEARED with Key: " + cleared);
}

void TouchGuardManager::on_update() {
  // No time gathers while a key is held.
  if (!isAutoClearEnabled_ || !isGuarded_ || !guardKeys_.empty()) return;
  guardElapsed_ += engine::game_clock().unscaled_delta_time();
  if (guardElapsed_ > AUTO_CLEAR_TIME) {
    engine::log_warning(TAG, "# AUTO TOUCH GUARD CLEAR!!");
    Clear("");
  }
}
