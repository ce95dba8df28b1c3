#pragma once
// BasePopupWindow: a modal popup window of a screen. A screen gets one from its
// PopupWindowManager (one instance per class, made from a template on first use) and calls a
// show operation; a button of the window, the back key, HideAll or the screen hides it.
//
// Show activates the window, slides its panel (windowTransform) down from TOP_Y to 0 over
// TIME_ANIM and fades its backdrop (windowBackImage) to BACKGROUND_ALPHA; when the slide ends the
// open handlers fire once, then _OnAppeared. A window without a panel opens at once and fires
// them at once. Every show registers the window as the scene controller's back popup.
//
// Hide, from any state: RemoveBackKeyBeforeHide, IsOpen false, the back popup slot cleared when
// it holds this window, the slide stopped, the window deactivated, _OnDisappeared, then the close
// handlers once. Clearing the slot before the handlers run lets a handler open another popup
// that the back key can close. The animations run in real time, so a paused game's popups move.
//
// Overrides: Initialize (wire the buttons, then call the base) and the empty hooks. Main thread.
#include <functional>
#include <string>

#include "core/GameBehaviour.h"
#include "core/TypeName.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/listeners.h"
#include "ui/UIUtils.h"

class PopupWindowManager;

class BasePopupWindow : public GameBehaviour {
 public:
  static constexpr float TIME_ANIM = 0.5f;
  static constexpr float TOP_Y = 2000.0f;
  static constexpr float BACKGROUND_ALPHA = 0.6f;

  /* FIELDS (set by the template) */
  engine::Handle<PopupWindowManager> manager;     ///< weak: the owning manager
  engine::Handle<engine::Node> windowTransform;   ///< weak, may be none: the panel that slides
  engine::Handle<engine::Image> windowBackImage;  ///< weak, may be none: the backdrop that fades
  std::string _openSeName = "OpenWindow";
  std::string _closeSeName = "CloseWindow";

  /* EVENTS (each handler fires once and is dropped) */
  engine::Listeners<> onOpenCb;
  engine::Listeners<> onCloseCb;

  bool IsOpen() const { return isOpen_; }
  bool IsInitialized() const { return initialized_; }

  /* OPERATIONS */
  // Parks the panel at TOP_Y and makes the backdrop transparent; marks the window initialised.
  virtual void Initialize();
  void Show() { Show(true); }
  virtual void Show(bool _pushBackKey);
  virtual void Hide(bool _immediately);
  void SetManager(PopupWindowManager* _manager);

  // A new, closed T from the template `templateName` under `parent` (keeping its world
  // placement), its layout rectangle's size delta set to (0, 0); nullptr (logged, the copy
  // destroyed) for an unknown template or one that carries no T.
  template <class T>
  static T* CreatePopup(const std::string& templateName, engine::Node* parent) {
    engine::Node* made = UIUtils::Spawn(templateName, parent);
    if (!made) return nullptr;
    T* popup = made->get_component<T>();
    if (!popup) {
      engine::log_error("BasePopupWindow", "template \"" + templateName + "\" carries no " + type_name_of<T>());
      engine::destroy(made);
      return nullptr;
    }
    made->set_active(false);
    if (engine::RectTransform* rt = made->rect_transform()) rt->size_delta = {0, 0};
    return popup;
  }

 protected:
  virtual void _CloseWindow(bool _immediately);
  virtual void _CloseImmediately();
  virtual void _OnAppeared(bool _pushBackKey);
  virtual void _OnDisappeared() {}
  virtual void SetBackKeyAfterOpen() {}
  virtual void RemoveBackKeyBeforeHide() {}
  // No sound effects of these names are part of the game; the hooks stay silent.
  virtual void PlayOpenSE() {}
  virtual void PlayCloseSE() {}

 private:
  void Opened(bool pushBackKey);
  static void FireOnce(engine::Listeners<>& event);

  bool isOpen_ = false;
  bool initialized_ = false;
  engine::Tween slide_;
};
