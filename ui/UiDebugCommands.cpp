/*
 * Adds the toast and popup console commands, which put views on the screen now showing. Each
 * handler first looks for the holder or manager already there and, when it finds none, builds one
 * under the canvas that screenCanvas() picks. The handlers keep no state of their own; what they
 * build lives in the scene tree.
 */
#include "ui/UiDebugCommands.h"

#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "ui/SceneControllerBase.h"
#include "ui/ToastHolder.h"
#include "ui/ToastManager.h"
#include "ui/UiBuild.h"
#include "ui/popups/CommonPopupWindow.h"
#include "ui/popups/PopupWindowManager.h"
#include "ui/popups/SimpleMessagePopupWindow.h"
#include "ui/popups/YesNoPopupWindow.h"

namespace {

constexpr const char* TAG = "console";

// The screen's front canvas: the last drawing root canvas that belongs to the scene (the kept
// overlays do not).
engine::Node* screenCanvas() {
  engine::SceneTree& tree = engine::scene_tree();
  engine::Node* found = nullptr;
  // Each match overwrites the one before, so the last in the order find_components() returns wins.
  // Kept canvases are skipped because a node added under one would outlive the screen.
  for (engine::Canvas* canvas : tree.find_components<engine::Canvas>(false))
    if (canvas->is_root() && !canvas->node()->kept_across_loads()) found = canvas->node();
  return found;
}

// A screen that shows no popups of its own gets a manager (and a controller for its back key)
// on its canvas, so the views can still be looked at.
PopupWindowManager* popupManager() {
  engine::SceneTree& tree = engine::scene_tree();
  // A manager found in the scene is returned untouched; the set-up below is only for a screen
  // without one.
  if (auto* manager = tree.find_component<PopupWindowManager>(false)) return manager;
  engine::Node* canvas = screenCanvas();
  if (!canvas) return nullptr;
  SceneControllerBase* controller = tree.find_component<SceneControllerBase>(false);
  if (!controller) controller = canvas->add_component<SceneControllerBase>();
  engine::Node* popups = ui_build::Stretched(canvas, "Popups");
  auto* manager = popups->add_component<PopupWindowManager>();
  // Both references are set before Initialize(), so it runs on a manager that is already wired.
  manager->sceneController = controller;
  manager->popupWindownParentTransform = popups;
  // A controller that already names a manager keeps it.
  if (!controller->popupWindowManager) controller->popupWindowManager = manager;
  manager->Initialize();
  engine::log_info(TAG, "popup: the screen had no popup manager; one was put on " + canvas->name());
  return manager;
}

std::string join(const std::vector<std::string>& words, size_t from) {
  std::string out;
  // The space is added only once there is text before it: {"yesno", "Hello", "there"} from 1 gives
  // "Hello there". A start at or past the end gives an empty string.
  for (size_t i = from; i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
  return out;
}

}  // namespace

void RegisterUiDebugCommands(engine::Console& console) {
  console.add_command_words("toast", "shows a toast with the text on the current screen",
                            [](const std::vector<std::string>& words) {
                              if (!ToastHolder::Instance())
                                if (engine::Node* canvas = screenCanvas())
                                  ui_build::Stretched(canvas, "Toasts")->add_component<ToastHolder>();
                              if (ToastManager* toasts = ToastManager::Instance())
                                toasts->showToast(join(words, 0), false, nullptr);
                              return true;
                            });
  console.add_command_words(
      "popup", "opens a standard popup on the current screen: yesno|message TEXT",
      [](const std::vector<std::string>& words) {
        // The empty test comes first, since words[0] exists only when an argument was given.
        if (words.empty() || (words[0] != "yesno" && words[0] != "message")) {
          engine::log_error(TAG, "popup takes yesno or message, then the text");
          return false;
        }
        PopupWindowManager* manager = popupManager();
        if (!manager) {
          engine::log_error(TAG, "popup: the screen \"" + engine::scene_tree().scene_name() + "\" has no canvas");
          // False is returned only for a wrong or missing kind; here the command was well formed,
          // so it is logged and counts as handled.
          return true;
        }
        const std::string text = join(words, 1);
        if (words[0] == "yesno") {
          if (auto* w = manager->Get<YesNoPopupWindow>())
            w->Show(CommonPopupWindow::NOTICE_TITLE, text, nullptr, nullptr, true);
        } else if (auto* w = manager->Get<SimpleMessagePopupWindow>()) {
          w->Show(CommonPopupWindow::NOTICE_TITLE, text, true);
        }
        return true;
      });
}
