#include "ui/ToastManager.h"

#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "ui/ToastHolder.h"

void ToastManager::on_create() {
  // In place of the base's step, which would store this component: the instance is set only by
  // Instance(), which finds a manager a scene placed or makes one.
  RegisterToastTemplate();
  pool_.set_factory(node()->name(), [this] { return CreateToast(); });
  pool_.preallocate(node()->name(), 1);
}

engine::Node* ToastManager::CreateToast() {
  engine::Node* toast = engine::instantiate(TOAST_TEMPLATE, nullptr);
  if (toast) toast->set_active(false);
  return toast;
}

void ToastManager::showToast(const std::string& message, bool /*flag*/, std::function<void()> onDone) {
  ToastHolder* holder = ToastHolder::Instance();
  if (!holder) {
    engine::log_error("ToastManager", "Can not find toast holder. Please add one");
    if (onDone) onDone();
    return;
  }
  // The key is read at each call: the singleton renames its node after it was made.
  const std::string key = node()->name();
  pool_.set_factory(key, [this] { return CreateToast(); });
  engine::Node* view = pool_.take(key);
  Toast* toast = view ? view->get_component<Toast>() : nullptr;
  if (!toast) {
    engine::log_error("ToastManager", "the toast template holds no Toast; nothing is shown");
    if (onDone) onDone();
    return;
  }
  view->set_active(true);
  view->set_parent(holder->node());
  view->transform().set_local_scale({1, 1, 1});
  toast->showToast(this, message, std::move(onDone));
}

void ToastManager::backToCache(engine::Node* toast) { pool_.give_back(node()->name(), toast); }

size_t ToastManager::PooledCount() const { return pool_.parked_count(node()->name()); }
