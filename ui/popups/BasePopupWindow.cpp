/*
 * Drives a popup window through opening and closing. Show() starts the slide and the fade, and the
 * end of the slide, or Show() itself when there is no panel, leads to Opened(). Hide() ends in
 * _CloseImmediately(). Both paths share isOpen_ and slide_, and both reach the scene controller
 * through the weak manager handle.
 */
#include "ui/popups/BasePopupWindow.h"

#include "engine/scene/node.h"
#include "engine/ui/ui_tweens.h"
#include "ui/SceneControllerBase.h"
#include "ui/popups/PopupWindowManager.h"

namespace {

float panelY(engine::Node* panel) {
  engine::RectTransform* rt = panel->rect_transform();
  return rt ? rt->anchored_position.y : panel->transform().local_position().y;
}

void setPanelY(engine::Node* panel, float y) {
  if (engine::RectTransform* rt = panel->rect_transform()) {
    rt->anchored_position.y = y;
  } else {
    engine::Vec3 p = panel->transform().local_position();
    p.y = y;
    panel->transform().set_local_position(p);
  }
}

SceneControllerBase* controllerOf(const engine::Handle<PopupWindowManager>& manager) {
  PopupWindowManager* m = manager.get();
  return m ? m->getSceneController() : nullptr;
}

}  // namespace

void BasePopupWindow::FireOnce(engine::Listeners<>& event) {
  // Taken out before the call: a handler may add handlers for the next time.
  engine::Listeners<> firing = std::move(event);
  // A moved-from object has no promised content, so the event is reset explicitly before any
  // handler can add to it.
  event = engine::Listeners<>();
  firing.invoke();
}

void BasePopupWindow::SetManager(PopupWindowManager* _manager) { manager = _manager; }

void BasePopupWindow::Initialize() {
  if (engine::Node* panel = windowTransform.get()) setPanelY(panel, TOP_Y);
  if (engine::Image* back = windowBackImage.get()) back->set_alpha(0);
  initialized_ = true;
}

void BasePopupWindow::Show(bool _pushBackKey) {
  node()->set_active(true);
  isOpen_ = true;
  // A second Show() during a slide drops the first one, so its completion cannot open the window
  // as well.
  slide_.kill();
  if (engine::Node* panel = windowTransform.get()) {
    setPanelY(panel, TOP_Y);
    // The tween's callbacks run on later frames, when the window or panel may be gone, so they
    // hold weak handles and test them.
    engine::Handle<BasePopupWindow> self(this);
    engine::Handle<engine::Node> panelHandle(panel);
    slide_ = engine::tween_float(
                 panel, [panelHandle] { return panelHandle ? panelY(panelHandle.get()) : 0.0f; },
                 [panelHandle](float y) {
                   if (panelHandle) setPanelY(panelHandle.get(), y);
                 },
                 0.0f, TIME_ANIM)
                 .set_unscaled()
                 .on_complete([self, _pushBackKey] {
                   if (BasePopupWindow* w = self.get())
                     if (w->isOpen_) w->Opened(_pushBackKey);
                 });
  } else {
    Opened(_pushBackKey);
  }
  if (engine::Image* back = windowBackImage.get())
    engine::tween_alpha(back, BACKGROUND_ALPHA, TIME_ANIM).set_unscaled();
  // Registered at once rather than when the slide ends, so the controller knows the window while
  // it is still moving.
  if (SceneControllerBase* controller = controllerOf(manager)) controller->RegisterBackPopup(this);
  PlayOpenSE();
}

void BasePopupWindow::Opened(bool pushBackKey) {
  FireOnce(onOpenCb);
  // An open handler may have destroyed this window, so that is checked before the virtual call.
  if (is_alive()) _OnAppeared(pushBackKey);
}

void BasePopupWindow::_OnAppeared(bool _pushBackKey) {
  if (_pushBackKey) SetBackKeyAfterOpen();
}

void BasePopupWindow::Hide(bool _immediately) {
  RemoveBackKeyBeforeHide();
  isOpen_ = false;
  // A closed window must not finish opening later.
  slide_.kill();
  if (SceneControllerBase* controller = controllerOf(manager)) controller->UnRegisterBackPopup(this);
  _CloseWindow(_immediately);
  PlayCloseSE();
}

void BasePopupWindow::_CloseWindow(bool /*_immediately*/) { _CloseImmediately(); }

void BasePopupWindow::_CloseImmediately() {
  node()->set_active(false);
  _OnDisappeared();
  FireOnce(onCloseCb);
}
