/*
 * Computes where user-interface nodes land on screen. A frame starts from the root canvas and the
 * Screen size, child_frame() carries it down one node at a time, and to_placement() turns it into
 * a screen rectangle. walk_canvas() does this for a whole tree, parents before children, while
 * ui_placement() follows only the chain to one node. Nothing is cached, so results follow the
 * current transforms.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

// How one node's own units map to y-up screen pixels: pixel = origin + scale * unit. Rotation
// is carried for drawing only.
struct Frame {
  Rect rect;  ///< the node's rectangle in its parent's units (= its own units: scale is about the pivot)
  Vec2 origin;
  Vec2 scale{1, 1};
  Vec2 parent_scale{1, 1};
  Vec2 pivot_units;  ///< pivot point, own units
  float angle = 0;   ///< counter-clockwise degrees (world convention), turned into screen clockwise at the end
};

Canvas* own_canvas(const Node* node) {
  Canvas* c = node->get_component<Canvas>();
  return c && c->is_alive() ? c : nullptr;
}

// Built from the Screen directly, not from the canvas's driven RectTransform, so layout does not
// depend on an earlier refresh().
Frame root_frame(const Canvas& canvas) {
  const float sf = canvas.scale_factor();
  const Vec2 screen = Screen::size();
  Frame f;
  f.rect = {0, 0, screen.x / sf, screen.y / sf};
  f.origin = {0, 0};
  f.scale = {sf, sf};
  f.parent_scale = {1, 1};
  f.pivot_units = {f.rect.w * 0.5f, f.rect.h * 0.5f};
  return f;
}

Frame child_frame(const Frame& parent, const Node& node) {
  const RectTransform* rt = node.rect_transform();
  if (!rt) {
    // A plain node in a user-interface tree passes its parent's rectangle through.
    Frame f = parent;
    // The node adds no scale of its own, so its scale and its parent's are the same.
    f.parent_scale = parent.scale;
    return f;
  }
  Frame f;
  f.rect = layout_rect(*rt, parent.rect);
  const Vec2 pivot{f.rect.x + f.rect.w * rt->pivot.x, f.rect.y + f.rect.h * rt->pivot.y};
  const Vec3 k3 = rt->local_scale();
  const Vec2 k{k3.x, k3.y};
  // Scaling about the pivot P: parent-units point q maps to P + (q - P) * k, then through the parent.
  f.origin = {parent.origin.x + parent.scale.x * pivot.x * (1 - k.x),
              parent.origin.y + parent.scale.y * pivot.y * (1 - k.y)};
  // With parent origin 0, parent scale 2, pivot 100 and k 0.5, the origin is 100 and the scale 1.
  // The pivot lands on 100 + 100 = 200, just where the parent puts it.
  f.scale = {parent.scale.x * k.x, parent.scale.y * k.y};
  f.parent_scale = parent.scale;
  f.pivot_units = pivot;
  f.angle = parent.angle + rt->local_rotation();
  return f;
}

UiPlacement to_placement(const Frame& f) {
  const float h = static_cast<float>(Screen::height());
  float x0 = f.origin.x + f.scale.x * f.rect.x, x1 = f.origin.x + f.scale.x * (f.rect.x + f.rect.w);
  float y0 = f.origin.y + f.scale.y * f.rect.y, y1 = f.origin.y + f.scale.y * (f.rect.y + f.rect.h);
  // A negative local scale mirrors the edges; swapping them keeps width and height from going
  // negative.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  UiPlacement p;
  p.rect = to_screen_rect({x0, y0, x1 - x0, y1 - y0}, h);
  p.pivot = {f.origin.x + f.scale.x * f.pivot_units.x, h - (f.origin.y + f.scale.y * f.pivot_units.y)};
  p.scale = f.scale;
  p.parent_scale = f.parent_scale;
  p.angle = -f.angle;
  return p;
}

// `state` is taken by value, so what a group or mask changes reaches its descendants but not its
// siblings.
void walk(const Node* node, const Frame& frame, UiVisit state, const std::function<void(const UiVisit&)>& visit) {
  if (auto* group = node->get_component<CanvasGroup>()) {
    state.alpha *= clamp01(group->alpha);
    state.blocks_raycasts = state.blocks_raycasts && group->blocks_raycasts;
    state.interactable = state.interactable && group->interactable;
  }
  state.node = const_cast<Node*>(node);
  state.place = to_placement(frame);
  visit(state);
  // Clipping starts after the visit: a mask limits its descendants, not its own node. Nested masks
  // intersect.
  if (node->get_component<RectMask>())
    state.clip = state.clip ? intersect(*state.clip, state.place.rect) : state.place.rect;
  for (size_t i = 0; i < node->child_count(); ++i) {
    const Node* child = node->child(i);
    // Skipping a child here drops its whole subtree.
    if (!child->is_alive() || !child->active_self()) continue;
    walk(child, child_frame(frame, *child), state, visit);
  }
}

}  // namespace

Rect layout_rect(const RectTransform& rt, Rect parent) {
  const Vec2 a_min{parent.x + parent.w * rt.anchor_min.x, parent.y + parent.h * rt.anchor_min.y};
  const Vec2 a_max{parent.x + parent.w * rt.anchor_max.x, parent.y + parent.h * rt.anchor_max.y};
  // size_delta is added to the anchor span. In a parent 200 wide with anchors 0 to 1, a delta of
  // -20 gives 180; with pivot 0.5 and position 0, x is 100 - 90 = 10.
  const Vec2 size = (a_max - a_min) + rt.size_delta;
  const Vec2 pivot_point =
      Vec2{lerp(a_min.x, a_max.x, rt.pivot.x), lerp(a_min.y, a_max.y, rt.pivot.y)} + rt.anchored_position;
  return {pivot_point.x - size.x * rt.pivot.x, pivot_point.y - size.y * rt.pivot.y, size.x, size.y};
}

Canvas* root_canvas_of(const Node* node) {
  Canvas* found = nullptr;
  // The climb goes on past the first canvas, so the top-most one wins.
  for (const Node* n = node; n; n = n->parent())
    if (Canvas* c = own_canvas(n)) found = c;
  return found;
}

std::optional<UiPlacement> ui_placement(const Node* node) {
  if (!node) return std::nullopt;
  std::vector<const Node*> chain;
  const Node* root = nullptr;
  for (const Node* n = node; n; n = n->parent()) {
    chain.push_back(n);
    // Overwritten on the way up, leaving the highest canvas; the nodes above it are then dropped
    // from the chain.
    if (own_canvas(n)) root = n;
  }
  if (!root) return std::nullopt;
  while (chain.back() != root) chain.pop_back();
  Frame f = root_frame(*own_canvas(root));
  // Runs from just below the root down to `node`. When `node` is the root itself, the loop does
  // nothing.
  for (size_t i = chain.size() - 1; i-- > 0;) f = child_frame(f, *chain[i]);
  return to_placement(f);
}

ScreenRect screen_rect(const Node* node) {
  auto p = ui_placement(node);
  return p ? p->rect : ScreenRect{};
}

std::vector<Canvas*> drawing_canvases(const SceneTree& tree) {
  std::vector<Canvas*> out;
  for (Canvas* c : tree.find_components<Canvas>(false))
    if (c->enabled() && c->is_root()) out.push_back(c);
  // The sort must be stable: canvases with equal sort_order keep the order find_components() gave
  // them, which decides what is on top.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
  return out;
}

void walk_canvas(Canvas* canvas, const std::function<void(const UiVisit&)>& visit) {
  if (!canvas || !canvas->is_alive()) return;
  walk(canvas->node(), root_frame(*canvas), UiVisit{}, visit);
}

}  // namespace engine
