#pragma once
// ToastManager: shows short rising messages ("Unlock song success!") on the current screen.
//
//   ToastManager::Instance()->showToast("No ads! Please try again later!", false, onDone);
//
// Each call shows its own toast at once under the screen's ToastHolder; toasts shown close
// together rise on top of each other, the newest in front. Toast views are pooled under the
// manager's node name. Without a holder the call logs "Can not find toast holder. Please add one",
// shows nothing, and still runs onDone (callers go on from there, e.g. leave after an error).
// The instance is set only by Instance(): this class's creation step replaces the base's.
// Main thread only.
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/scene/node_pool.h"
#include "ui/Toast.h"

class ToastManager : public Singleton<ToastManager>, public IToastCache {
 public:
  // Shows `message`; `onDone` runs once when the toast has ended. `flag` has no effect.
  void showToast(const std::string& message, bool flag, std::function<void()> onDone);
  void backToCache(engine::Node* toast) override;
  size_t PooledCount() const;

 protected:
  void on_create() override;

 private:
  engine::Node* CreateToast();
  engine::NodePool pool_;
};
