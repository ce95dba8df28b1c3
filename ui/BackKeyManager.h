#pragma once
// BackKeyManager: answers the back key with the most recently pushed action.
//
// Screens push callbacks and get an id back (1, 2, 3, ... since the last clear; 0 names
// nothing). A press runs the top entry and removes it, unless it was pushed with popOnBack false
// (a lasting entry, which shadows everything below it until removed). Before the action runs the
// touch guard is raised with an empty key, which ignores further presses, and taps, for a moment.
//
// The key itself is read by the one back-key handler (BackKeyRouter.h), which asks the open back
// popup first, then HandleBackKey() here, then the scene's own back action. Reached through
// Instance(); an instance it makes starts with both enable flags on, one placed in a scene with
// both off. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Singleton.h"

class BackKeyManager : public Singleton<BackKeyManager> {
 public:
  using Action = std::function<void()>;

  /* FLAGS */
  bool IsBackKeyEnabledByTouchGuard() const { return enabledByTouchGuard_; }
  bool IsBackKeyEnabledByFunction() const { return enabledByFunction_; }
  void SetBackKeyEnabledByTouchGuard(bool enabled) { enabledByTouchGuard_ = enabled; }
  void SetBackKeyEnabledByFunction(bool enabled) { enabledByFunction_ = enabled; }

  /* STACK */
  bool HasBackKey() const { return !backKeyStack_.empty(); }
  // Pushes `action`; with popOnBack false it stays on the stack when it fires. Returns its id.
  uint32_t PushBackKey(Action action, bool popOnBack);
  // Clears the stack, then pushes `action` (which gets id 1).
  uint32_t SetBaseBackKey(Action action, bool popOnBack);
  // Removes the top entry without running it.
  void PopBackKey();
  // Removes the entry `id` wherever it stands; 0 when removed (or id was 0), else id unchanged.
  uint32_t RemoveIfContains(uint32_t id);
  void ClearBackKeyStack();
  size_t Count() const { return backKeyStack_.size(); }

  /* THE KEY */
  // One back press. With both flags on and an entry on the stack it returns true: when the touch
  // guard is down it raises it and runs the top entry; while the guard is up (just after another
  // press) the press is swallowed. Otherwise it changes nothing and returns false.
  bool HandleBackKey();

 protected:
  void OnSingletonCreated() override;

 private:
  struct Entry {
    uint32_t id;
    Action action;
  };
  void InvokeTopBackKey();
  bool IsKept(uint32_t id) const;

  bool enabledByTouchGuard_ = false;
  bool enabledByFunction_ = false;
  std::vector<Entry> backKeyStack_;  ///< top at the back
  uint32_t lastBackKeyId_ = 0;
  std::vector<uint32_t> keptBackKeyIds_;
};
