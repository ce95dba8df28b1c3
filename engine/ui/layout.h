#pragma once
// Layout: where RectTransforms land on screen.
//
// FOR THE RENDERER: build_draw_list() does this for you; screen_rect() is here for anything else
// (the event system, tests, a caret).
//
// A rectangle is computed from its parent's rectangle (y up, the parent's own units):
//   anchor corners  a_min = parent.min + parent.size * anchor_min, a_max likewise
//   size            (a_max - a_min) + size_delta
//   pivot point     lerp(a_min, a_max, pivot) + anchored_position
//   rectangle       from pivot point - size * pivot
// then the node's local scale applies about its pivot point, to it and everything below it.
// Nodes without a RectTransform under a canvas pass their parent's rectangle through. Rotation is
// not part of the layout: it turns the node's own drawing about its pivot.
#include <optional>

#include "engine/core/math.h"
#include "engine/render/screen.h"

namespace engine {

class Node;
class RectTransform;
class Canvas;

// The rectangle of `rt` in its parent's units, from the parent's rectangle (both y up); no scale.
Rect layout_rect(const RectTransform& rt, Rect parent);

// The root canvas a node belongs to, or nullptr when it is not in a user-interface tree.
Canvas* root_canvas_of(const Node* node);

// Where a node lies, scale included, for a node under a canvas.
struct UiPlacement {
  ScreenRect rect;    ///< screen pixels, y down
  Vec2 pivot;         ///< the pivot point in screen pixels
  Vec2 scale;         ///< screen pixels per unit inside this node (font sizes, children's values)
  Vec2 parent_scale;  ///< screen pixels per unit of this node's own anchored_position and size_delta
  float angle = 0;    ///< degrees clockwise on screen (sum of the rotations above)
};
// The placement of a node under a canvas; nothing for a node outside any canvas.
std::optional<UiPlacement> ui_placement(const Node* node);
// Shorthand: the node's rectangle in screen pixels (y down); empty when not under a canvas.
ScreenRect screen_rect(const Node* node);

}  // namespace engine
