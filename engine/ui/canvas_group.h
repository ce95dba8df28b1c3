#pragma once
// CanvasGroup: fades and gates a whole user-interface subtree.
//
// FOR THE RENDERER: nothing to read; build_draw_list() multiplies the alphas in.
//
// alpha multiplies down the hierarchy with every group above; interactable false makes every
// control below ignore the pointer (it still blocks); blocks_raycasts false lets touches pass
// through the subtree's graphics to whatever lies beneath.
#include "engine/scene/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;  ///< 0..1
  bool interactable = true;
  bool blocks_raycasts = true;
};

// RectMask: clips drawing and touches of its node's descendants to its node's rectangle
// (a scroll view's viewport).
class RectMask : public Component {};

}  // namespace engine
