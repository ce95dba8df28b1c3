#pragma once
// A running engine with input, the event system and the back-key handler, and a screen with a
// canvas, a scene controller and a popup manager: the ground of the popup, toast and back-key
// tests. Frames are stepped by hand at 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/event_system.h"
#include "ui/BackKeyManager.h"
#include "ui/BackKeyRouter.h"
#include "ui/SceneControllerBase.h"
#include "ui/ToastManager.h"
#include "ui/TouchGuardManager.h"
#include "ui/UiBuild.h"
#include "ui/UiWebClient.h"
#include "ui/popups/PopupWindowManager.h"

namespace ui_world {

inline constexpr float FRAME = 1.0f / 60;

inline void ResetServices() {
  BackKeyManager::ResetForTests();
  TouchGuardManager::ResetForTests();
  ToastManager::ResetForTests();
  UiWebClient::ResetForTests();
  SceneControllerBase::ClearHistoryForTests();
}

class UiWorld : public ::testing::Test {
 protected:
  UiWorld() {
    ResetServices();
    engine::install_ui(engine_);
    InstallBackKeyRouter(engine_);
    canvas = ui_build::Canvas("Canvas");
    controller = canvas->add_component<SceneControllerBase>();
    engine::Node* popups = ui_build::Stretched(canvas, "Popups");
    manager = popups->add_component<PopupWindowManager>();
    manager->sceneController = controller;
    manager->popupWindownParentTransform = popups;
    controller->popupWindowManager = manager;
    step();
  }
  ~UiWorld() override = default;

  void step(int frames = 1) { engine_.step_frames(frames, FRAME); }
  // Steps whole frames until `seconds` of frame time have passed.
  void seconds(float s) { step(static_cast<int>(s / FRAME + 0.5f)); }
  // A back press: down on one frame, up on the next.
  void pressBack() {
    engine::Input::current()->feed_key(engine::Key::ESCAPE, true);
    step();
    engine::Input::current()->feed_key(engine::Key::ESCAPE, false);
    step();
  }
  void click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->click();
  }

  engine::Engine engine_;
  engine::Node* canvas = nullptr;
  SceneControllerBase* controller = nullptr;
  PopupWindowManager* manager = nullptr;
};

}  // namespace ui_world
