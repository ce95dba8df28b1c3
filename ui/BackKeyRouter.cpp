#include "ui/BackKeyRouter.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "ui/AlphaLoading.h"
#include "ui/BackClosesPanel.h"
#include "ui/BackKeyManager.h"
#include "ui/SceneControllerBase.h"
#include "ui/popups/BasePopupWindow.h"

namespace {

// The open popup window or marked panel drawn last (so in front), walking the scene in order.
void FindTopOpen(engine::Node* node, BasePopupWindow*& window, BackClosesPanel*& panel) {
  if (!node || !node->active_in_hierarchy()) return;
  if (auto* w = node->get_component<BasePopupWindow>(); w && w->IsOpen()) window = w, panel = nullptr;
  if (auto* p = node->get_component<BackClosesPanel>(); p && p->IsPanelOpen()) panel = p, window = nullptr;
  for (size_t i = 0; i < node->child_count(); ++i) FindTopOpen(node->child(i), window, panel);
}

// A popup that is open but no longer the back popup (one opened under another that has since
// closed) or a screen's own panel: the press closes the front-most of them and nothing else.
bool CloseTopOpenPopup(engine::SceneTree& tree) {
  BasePopupWindow* window = nullptr;
  BackClosesPanel* panel = nullptr;
  for (size_t i = 0; i < tree.root_count(); ++i) FindTopOpen(tree.root(i), window, panel);
  if (window) window->Hide(false);
  else if (panel) panel->Close();
  return window || panel;
}

}  // namespace

void InstallBackKeyRouter(engine::Engine& engine) {
  engine::EngineHooks hooks;
  hooks.before_update = [] { RouteBackKey(); };
  engine.add_hooks(std::move(hooks));
}

bool RouteBackKey() {
  engine::Input* input = engine::Input::current();
  if (!input || !input->back_key_down()) return false;
  // A wait on the overlay that can be called off (a download) takes the key before the screen.
  if (AlphaLoading* overlay = AlphaLoading::Current(); overlay && overlay->TakeBackKey()) {
    input->consume_back_key();
    return true;
  }
  engine::SceneTree& tree = engine::scene_tree();
  // The screen's controller: the active one made last (a screen loaded over kept objects).
  SceneControllerBase* controller = nullptr;
  for (SceneControllerBase* c : tree.find_components<SceneControllerBase>(false))
    if (c->is_active_and_enabled()) controller = c;
  // The stack is asked only when it exists: a press must not make the service.
  BackKeyManager* stack = tree.find_component<BackKeyManager>(false);
  const bool taken = (controller && controller->CloseBackPopup()) || CloseTopOpenPopup(tree) ||
                     (stack && stack->HandleBackKey()) || (controller && controller->RunSceneBackAction());
  if (taken) input->consume_back_key();
  return taken;
}
