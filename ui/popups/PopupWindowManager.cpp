#include "ui/popups/PopupWindowManager.h"

#include "engine/scene/scene_registry.h"
#include "ui/SceneControllerBase.h"
#include "ui/popups/CommonPopupWindow.h"
#include "ui/popups/PopupTemplates.h"

namespace {
constexpr const char* TAG = "PopupWindowManager";
}

void PopupWindowManager::Initialize() {
  if (isInitialized_) return;
  for (const std::string& name : popupWindowTemplateList) {
    if (!templateByName_.emplace(name, name).second)
      engine::log_error(TAG, "two popup templates are named \"" + name + "\"; the first is used");
  }
  isInitialized_ = true;
  if (!templateByName_.count(COMMON_POPUP_TEMPLATE)) {
    RegisterPopupTemplates();
    templateByName_[COMMON_POPUP_TEMPLATE] = COMMON_POPUP_TEMPLATE;
    if (CommonPopupWindow* common =
            BasePopupWindow::CreatePopup<CommonPopupWindow>(COMMON_POPUP_TEMPLATE, PopupParent())) {
      common->SetManager(this);
      common->Hide(true);
      popupByType_[typeid(CommonPopupWindow)] = engine::Handle<BasePopupWindow>(common);
    }
  }
}

SceneControllerBase* PopupWindowManager::getSceneController() const { return sceneController.get(); }

BasePopupWindow* PopupWindowManager::GetByType(std::type_index type, const std::string& name, const Create& create) {
  BasePopupWindow* window = nullptr;
  auto held = popupByType_.find(type);
  if (held != popupByType_.end()) window = held->second.get();
  if (!window) {
    auto tpl = templateByName_.find(name);
    // The standard windows have built-in templates; a screen need not list them.
    std::string templateName = tpl != templateByName_.end() ? tpl->second : name;
    if (tpl == templateByName_.end()) RegisterPopupTemplates();
    if (!engine::has_template(templateName)) {
      engine::log_error(TAG, "no popup template named \"" + name + "\"");
      return nullptr;
    }
    window = create(templateName, PopupParent());
    if (!window) return nullptr;
    popupByType_[type] = engine::Handle<BasePopupWindow>(window);
  }
  // Last among its siblings: drawn above the other popups.
  window->node()->set_as_last_sibling();
  // Each window is initialised once; one made afresh after its first was destroyed is new.
  if (!window->IsInitialized()) {
    window->Initialize();
    auto init = initializerByType_.find(type);
    if (init != initializerByType_.end()) {
      auto callback = std::move(init->second);
      initializerByType_.erase(init);
      callback(window);
    }
  }
  window->SetManager(this);
  return window;
}

void PopupWindowManager::HideAll() {
  std::vector<engine::Handle<BasePopupWindow>> windows;
  for (const auto& [type, w] : popupByType_) windows.push_back(w);
  for (const auto& w : windows)
    if (BasePopupWindow* window = w.get()) window->Hide(false);
}
