/*
 * Changes scenes while keeping one history shared by all controllers, and holds a weak slot for
 * the popup that the back key closes. ChangeScene updates the history, starts the loading overlay
 * and then requests the load. The overlay is ended by on_start of a controller in the new scene,
 * or by ChangeScene itself when the load is refused.
 */
#include "ui/SceneControllerBase.h"

#include <memory>

#include "core/NotNullMarker.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "ui/SceneLoading.h"
#include "ui/popups/BasePopupWindow.h"
#include "ui/popups/PopupWindowManager.h"

namespace {
constexpr const char* TAG = "SceneControllerBase";
}

bool SceneControllerBase::IsHomeName(const std::string& name) { return name == SCENE_TITLE || name == SCENE_MY_PAGE; }

std::string SceneControllerBase::GetSceneName() const { return engine::scene_tree().scene_name(); }

bool SceneControllerBase::ChangeScene(const std::string& sceneName, bool addToHistory) {
  if (addToHistory) {
    // A change to the scene on top of the history counts as a step back and removes that entry. On
    // B with history [A], going to A leaves [], while going to C pushes B and gives [A, B].
    if (!sceneHistory_.empty() && sceneHistory_.back() == sceneName) sceneHistory_.pop_back();
    else sceneHistory_.push_back(GetSceneName());
  }
  // A home name ends the trail: the step recorded just above is dropped with the rest.
  if (IsHomeName(sceneName)) sceneHistory_.clear();
  SceneLoading* overlay = SceneLoading::Instance();
  if (overlay) overlay->StartLoading();

  std::string target = sceneName;
  // A home name is replaced only when no scene is registered under it; the history was already
  // handled under the requested name.
  if (!engine::has_scene(target) && IsHomeName(target)) {
    engine::log_warning(TAG,
                        "\"" + target + "\" is the home of the history; this game's home is \"" + HOME_SCENE + "\"");
    target = HOME_SCENE;
  }
  if (engine::scene_tree().load_scene(target)) return true;
  // Refused: nothing will start to end the overlay, so it ends here.
  engine::log_error(TAG, "cannot change to the scene \"" + sceneName + "\"; staying on \"" + GetSceneName() + "\"");
  if (overlay) overlay->EndLoading();
  return false;
}

bool SceneControllerBase::OnClickBack() {
  if (sceneHistory_.empty()) {
    // The step that this call pushes does not remain, because SCENE_TITLE is a home name and
    // clears the history.
    ChangeScene(SCENE_TITLE, true);
    return false;
  }
  ChangeScene(sceneHistory_.back(), true);
  return true;
}

void SceneControllerBase::BackToHistory(const std::string& sceneName) {
  // Drops entries from the top down to and including sceneName: [A, B, C] rewound to B leaves [A].
  // A name that is not in the history empties it.
  while (!sceneHistory_.empty()) {
    const std::string top = sceneHistory_.back();
    sceneHistory_.pop_back();
    if (top == sceneName) break;
  }
  // An emptied history gets SCENE_MY_PAGE as its one entry, so a later step back has a target; a
  // home name needs none.
  if (sceneHistory_.empty() && !IsHomeName(sceneName)) sceneHistory_.push_back(SCENE_MY_PAGE);
}

void SceneControllerBase::RegisterBackPopup(BasePopupWindow* popup) { backPopup_ = popup; }

void SceneControllerBase::UnRegisterBackPopup() { backPopup_.reset(); }

void SceneControllerBase::UnRegisterBackPopup(const BasePopupWindow* popup) {
  // A popup that hides after another has registered must not clear the newer one's slot.
  if (backPopup_.get() == popup) backPopup_.reset();
}

BasePopupWindow* SceneControllerBase::BackPopup() const { return backPopup_.get(); }

bool SceneControllerBase::CloseBackPopup() {
  BasePopupWindow* popup = backPopup_.get();
  if (!popup) return false;
  // The slot is emptied before Hide, so code that runs during the hide already finds no back
  // popup.
  backPopup_.reset();
  popup->Hide(false);
  return true;
}

bool SceneControllerBase::RunSceneBackAction() {
  if (!sceneBackAction) return false;
  sceneBackAction();
  return true;
}

PopupWindowManager* SceneControllerBase::GetPopupWindowManager() const { return popupWindowManager.get(); }

void SceneControllerBase::on_start() {
  if (!popupWindowManager) popupWindowManager = engine::scene_tree().find_component<PopupWindowManager>();
  if (PopupWindowManager* manager = popupWindowManager.get()) {
    // A manager that already has a controller keeps it. The link is set before Initialize so that
    // it is in place when that runs.
    if (!manager->sceneController) manager->sceneController = this;
    manager->Initialize();
  }
  // Ends the overlay that ChangeScene started in the scene before this one.
  if (SceneLoading* overlay = SceneLoading::Instance()) overlay->EndLoading();
}

void SceneControllerBase::Reflect(Reflection::TypeBuilder<SceneControllerBase>& t) {
  t.field("popupWindowManager", FieldAccess::PUBLIC, FieldBinding::INSTANCE, {std::make_shared<NotNullMarker>(false)});
  t.field("sceneBackAction", FieldAccess::PUBLIC, FieldBinding::INSTANCE);
}
