#pragma once
// TouchGuardManager: blocks every tap for a while by switching the input event system off.
//
// A guard raised with an empty key lowers itself once more than AUTO_CLEAR_TIME (0.2 s of real
// frame time, so a paused game does not keep it up) has gathered; a guard raised with keys stays
// up until each key has been cleared. The back-key stack raises a keyless guard before it runs
// a back action, so further presses during the next 0.2 s are ignored. Pause() makes Guard do
// nothing until Resume(); clearing and the self-lowering go on.
//
// Reached through Instance(); the instance it makes takes the running event system at once
// (InitEventSystem), so its guards really block taps. Main thread only.
#include <string>
#include <vector>

#include "core/Singleton.h"

namespace engine {
class EventSystem;
}

class TouchGuardManager : public Singleton<TouchGuardManager> {
 public:
  static constexpr float AUTO_CLEAR_TIME = 0.2f;

  /* QUERIES */
  bool IsGuarded() const { return isGuarded_; }
  const std::vector<std::string>& GuardKeys() const { return guardKeys_; }

  /* OPERATIONS */
  // Takes the running event system as the one to switch, then lowers the guard.
  void InitEventSystem();
  // Raises the guard (nothing while paused); a non-empty key holds it until cleared.
  void Guard(const std::string& key);
  // Releases `key` (an unknown key counts as empty); lowers the guard once no key holds it.
  void Clear(const std::string& key);
  void Pause() { isPaused_ = true; }
  void Resume() { isPaused_ = false; }

 protected:
  void OnSingletonCreated() override { InitEventSystem(); }
  void on_update() override;

 private:
  void SetEventSystemEnabled(bool enabled);
  void ResetGuard();

  bool isGuarded_ = false;
  engine::EventSystem* currentEventSystem_ = nullptr;  ///< weak: the engine's; none until InitEventSystem
  bool isAutoClearEnabled_ = true;
  float guardElapsed_ = 0;
  std::vector<std::string> guardKeys_;
  bool isPaused_ = false;
};
