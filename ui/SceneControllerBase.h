#pragma once
// SceneControllerBase: ties a screen to its popup manager and to the scene-loading overlay, and
// holds the screen's back popup (the one popup the back key closes).
//
// When the screen starts it initialises its PopupWindowManager (the one set, else any found) and
// ends the scene-loading overlay. Popups register themselves as the back popup when they show and
// clear the slot when they hide. The back key is read by the one back-key handler
// (BackKeyRouter.h): the back popup first, then the back-key stack, then this screen's own back
// action (sceneBackAction, nothing unless the screen sets one).
//
// Navigation: ChangeScene records an optional history step (one history for the whole run),
// shows the overlay and loads the scene. A name that is no scene of this game ends the overlay
// again with a logged error; the two home names of the history ("SceneTitle", "SceneMyPage")
// fall back to the game's home scene "Main". Screens may derive and replace the virtual steps.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "core/Reflection.h"
#include "core/SceneNames.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class PopupWindowManager;
class BasePopupWindow;

class SceneControllerBase : public engine::Component {
 public:
  // The history's two home names. No scene of this game is called either: the title screen and
  // the player's page are one screen here, "Main". They are kept because the history records
  // them (a history rewound to nothing starts again from SCENE_MY_PAGE, and the back key with
  // an empty history asks for SCENE_TITLE), and both lead to HOME_SCENE when loaded.
  static constexpr const char* SCENE_TITLE = "SceneTitle";
  static constexpr const char* SCENE_MY_PAGE = "SceneMyPage";
  static constexpr const char* HOME_SCENE = MAIN_SCENE;  ///< where a home name leads in this game

  /* FIELDS (set by the scene) */
  engine::Handle<PopupWindowManager> popupWindowManager;  ///< weak; looked up at start when none; marked NotNullMarker
  std::function<void()> sceneBackAction;                  ///< the screen's own answer to the back key

  /* NAVIGATION */
  // Records the history step when asked, shows the overlay and loads `sceneName` at the frame's
  // scene step. False (logged, overlay ended) when the scene cannot be loaded.
  bool ChangeScene(const std::string& sceneName, bool addToHistory);
  // One step back through the history; with an empty history to the home scene. True when the
  // target came from the history.
  virtual bool OnClickBack();
  // Rewinds the history past `sceneName`; loads nothing.
  static void BackToHistory(const std::string& sceneName);
  static const std::vector<std::string>& SceneHistory() { return sceneHistory_; }
  static void ClearHistoryForTests() { sceneHistory_.clear(); }
  std::string GetSceneName() const;

  /* BACK POPUP */
  void RegisterBackPopup(BasePopupWindow* popup);
  // Clears the slot whichever popup holds it.
  void UnRegisterBackPopup();
  // Clears the slot only when `popup` holds it (what a hiding popup calls).
  void UnRegisterBackPopup(const BasePopupWindow* popup);
  BasePopupWindow* BackPopup() const;
  // Hides the back popup and clears the slot: true when there was one.
  virtual bool CloseBackPopup();
  // The screen's own back action: true when it has one (and ran it).
  virtual bool RunSceneBackAction();

  PopupWindowManager* GetPopupWindowManager() const;

  // Describes the fields for the reflection utilities: popupWindowManager carries a
  // NotNullMarker (option false), as a field the scene must set.
  static void Reflect(Reflection::TypeBuilder<SceneControllerBase>& t);

 protected:
  void on_start() override;

 private:
  static bool IsHomeName(const std::string& name);
  engine::Handle<BasePopupWindow> backPopup_;
  static inline std::vector<std::string> sceneHistory_;  ///< the top is the back
};
