#pragma once
// The walk over every user-interface node in drawing order, shared by the draw list and the
// event system (so what is hit is exactly what is drawn on top).
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/screen.h"
#include "engine/ui/layout.h"

namespace engine {

class Node;
class SceneTree;
class Canvas;

struct UiVisit {
  Node* node = nullptr;
  UiPlacement place;
  float alpha = 1;                 ///< product of the CanvasGroup alphas down to here
  bool blocks_raycasts = true;     ///< no CanvasGroup above turned raycasts off
  bool interactable = true;        ///< no CanvasGroup above turned interaction off
  std::optional<ScreenRect> clip;  ///< the RectMasks above, intersected
};

// Root canvases that draw, in drawing order (enabled, on active nodes; sort_order, then creation).
std::vector<Canvas*> drawing_canvases(const SceneTree& tree);
// Calls `visit` for each active node under `canvas` (the canvas node first), depth first in
// hierarchy order. Nodes are visited before their children.
void walk_canvas(Canvas* canvas, const std::function<void(const UiVisit&)>& visit);

}  // namespace engine
