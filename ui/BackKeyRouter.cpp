#include "ui/BackKeyRouter.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "ui/BackKeyManager.h"
#include "ui/SceneControllerBase.h"

void InstallBackKeyRouter(engine::Engine& engine) {
  engine::EngineHooks hooks;
  hooks.before_update = [] { RouteBackKey(); };
  engine.add_hooks(std::move(hooks));
}

bool RouteBackKey() {
  engine::Input* input = engine::Input::current();
  if (!input || !input->back_key_down()) return false;
  engine::SceneTree& tree = engine::scene_tree();
  // The screen's controller: the active one made last (a screen loaded over kept objects).
  SceneControllerBase* controller = nullptr;
  for (SceneControllerBase* c : tree.find_components<SceneControllerBase>(false))
    if (c->is_active_and_enabled()) controller = c;
  // The stack is asked only when it exists: a press must not make the service.
  BackKeyManager* stack = tree.find_component<BackKeyManager>(false);
  const bool taken = (controller && controller->CloseBackPopup()) || (stack && stack->HandleBackKey()) ||
                     (controller && controller->RunSceneBackAction());
  if (taken) input->consume_back_key();
  return taken;
}
