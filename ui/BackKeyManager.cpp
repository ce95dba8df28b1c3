#include "ui/BackKeyManager.h"

#include <algorithm>

#include "ui/TouchGuardManager.h"

void BackKeyManager::OnSingletonCreated() {
  enabledByTouchGuard_ = true;
  enabledByFunction_ = true;
}

uint32_t BackKeyManager::PushBackKey(Action action, bool popOnBack) {
  const uint32_t id = ++lastBackKeyId_;
  if (!popOnBack) keptBackKeyIds_.push_back(id);
  backKeyStack_.push_back({id, std::move(action)});
  return id;
}

uint32_t BackKeyManager::SetBaseBackKey(Action action, bool popOnBack) {
  ClearBackKeyStack();
  return PushBackKey(std::move(action), popOnBack);
}

void BackKeyManager::PopBackKey() {
  if (!backKeyStack_.empty()) backKeyStack_.pop_back();
}

uint32_t BackKeyManager::RemoveIfContains(uint32_t id) {
  if (id == 0) return 0;
  // Removing from the middle keeps the order of the others.
  auto it = std::find_if(backKeyStack_.rbegin(), backKeyStack_.rend(), [id](const Entry& e) { return e.id == id; });
  if (it == backKeyStack_.rend()) return id;
  backKeyStack_.erase(std::next(it).base());
  return 0;
}

void BackKeyManager::ClearBackKeyStack() {
  backKeyStack_.clear();
  keptBackKeyIds_.clear();
  lastBackKeyId_ = 0;
}

bool BackKeyManager::IsKept(uint32_t id) const {
  return std::find(keptBackKeyIds_.begin(), keptBackKeyIds_.end(), id) != keptBackKeyIds_.end();
}

bool BackKeyManager::HandleBackKey() {
  if (!enabledByTouchGuard_ || !enabledByFunction_ || !HasBackKey()) return false;
  TouchGuardManager* guard = TouchGuardManager::Instance();
  // Right after a press the guard is up: this press is swallowed, not passed on to the scene.
  if (guard && guard->IsGuarded()) return true;
  if (guard) guard->Guard("");
  InvokeTopBackKey();
  return true;
}

void BackKeyManager::InvokeTopBackKey() {
  if (backKeyStack_.empty()) return;
  // Copied out first: the action may push or clear entries.
  Entry top = backKeyStack_.back();
  if (!IsKept(top.id)) backKeyStack_.pop_back();
  if (top.action) top.action();
}
