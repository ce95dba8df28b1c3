/*
 * Refuses on the target's own state first, then walks from its own node to the root, where one
 * non-interactable CanvasGroup is enough.
 */
#include "engine/ui/pointer_target.h"

#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool PointerTarget::is_interactable() const {
  if (!interactable || !is_alive() || !is_active_and_enabled()) return false;
  for (const Node* n = node(); n; n = n->parent())
    if (auto* group = n->get_component<CanvasGroup>(); group && !group->interactable) return false;
  return true;
}

}  // namespace engine
