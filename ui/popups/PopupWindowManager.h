#pragma once
// PopupWindowManager: the popup windows of one screen. Get<T>() makes the screen's one T from
// the template named after T's class (without namespace) on first use, initialises it once and
// hands the same window out from then on; a window destroyed meanwhile is made and initialised
// afresh. Templates are the engine's registered templates, listed by name on the scene in
// popupWindowTemplateList; "CommonPopupWindow" falls back to the built-in template of that name.
//
// The scene controller calls Initialize() when the screen starts. Unless the scene lists its own
// "CommonPopupWindow", Initialize() makes the general message window at once from the built-in
// template, hidden: it is the window Get<CommonPopupWindow>() then hands out (initialised on
// that first Get), so a screen can put up a message without building anything first. Windows
// are children of popupWindownParentTransform (the name the scenes know it by) and drawn in the
// order last asked for on top. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "core/GameBehaviour.h"
#include "core/TypeName.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "ui/popups/BasePopupWindow.h"

class SceneControllerBase;

class PopupWindowManager : public GameBehaviour {
 public:
  /* FIELDS (set by the scene) */
  engine::Handle<SceneControllerBase> sceneController;       ///< weak: the screen's controller
  engine::Handle<engine::Node> popupWindownParentTransform;  ///< weak: where windows are made; none: this node
  std::vector<std::string> popupWindowTemplateList;          ///< registered template names

  /* OPERATIONS */
  // Builds the template map once (a duplicate name is logged and the first kept).
  void Initialize();
  bool IsInitialized() const { return isInitialized_; }
  // The screen's T, made and initialised on first use; nullptr (logged) without a usable template.
  template <class T>
  T* Get() {
    return dynamic_cast<T*>(
        GetByType(typeid(T), type_name_of<T>(), [](const std::string& templateName, engine::Node* parent) {
          return static_cast<BasePopupWindow*>(BasePopupWindow::CreatePopup<T>(templateName, parent));
        }));
  }
  // A one-shot initialiser for T, run right after T's window is first initialised.
  template <class T>
  void SetInitializer(std::function<void(T*)> callback) {
    initializerByType_[typeid(T)] = [callback = std::move(callback)](BasePopupWindow* w) {
      if (T* t = dynamic_cast<T*>(w)) callback(t);
    };
  }
  // Hides every window made so far, open or not.
  void HideAll();
  SceneControllerBase* getSceneController() const;

 private:
  using Create = std::function<BasePopupWindow*(const std::string& templateName, engine::Node* parent)>;
  BasePopupWindow* GetByType(std::type_index type, const std::string& name, const Create& create);
  engine::Node* PopupParent() { return popupWindownParentTransform ? popupWindownParentTransform.get() : node(); }

  std::map<std::string, std::string> templateByName_;
  std::map<std::type_index, engine::Handle<BasePopupWindow>> popupByType_;
  std::map<std::type_index, std::function<void(BasePopupWindow*)>> initializerByType_;
  bool isInitialized_ = false;
};
