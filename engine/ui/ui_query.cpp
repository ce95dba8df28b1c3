#include "engine/ui/ui_query.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

bool is_clickable_kind(const PointerTarget* t) {
  // A text field is pressed to take the focus before typing.
  return dynamic_cast<const Button*>(t) || dynamic_cast<const Toggle*>(t) || dynamic_cast<const TextInput*>(t);
}

Vec2 to_canvas(Vec2 screen, const Canvas* canvas) {
  const float factor = canvas ? canvas->scale_factor() : 1.0f;
  return factor > 0 ? Vec2{screen.x / factor, screen.y / factor} : screen;
}

}  // namespace

std::vector<ClickableControl> clickable_controls() {
  std::vector<ClickableControl> out;
  SceneTree* tree = SceneTree::current();
  EventSystem* events = EventSystem::current();
  if (!tree || !events || !events->enabled()) return out;
  for (Canvas* canvas : drawing_canvases(*tree)) {
    walk_canvas(canvas, [&](const UiVisit& v) {
      if (!v.interactable || !v.blocks_raycasts || v.alpha <= 0) return;
      for (PointerTarget* t : v.node->get_components<PointerTarget>()) {
        if (!is_clickable_kind(t) || !t->is_active_and_enabled() || !t->is_interactable()) continue;
        const ScreenRect r = v.place.rect;
        if (r.empty()) continue;
        const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        if (v.clip && !v.clip->contains(centre)) continue;
        // Parked off screen (a popup waiting above the top edge): no finger can reach it.
        if (!ScreenRect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}.contains(
                centre))
          continue;
        // Covered by something drawn above it (an overlay, a popup's backdrop): not reachable.
        if (events->target_at(centre) != t) continue;
        ClickableControl c;
        c.target = Handle<PointerTarget>(t);
        c.path = v.node->path();
        if (const Text* label = v.node->get_component_in_children<Text>()) c.label = label->plain_text();
        if (c.label.empty()) c.label = t->accessible_name;
        c.screen_centre = centre;
        c.centre = to_canvas(centre, canvas);
        out.push_back(std::move(c));
      }
    });
  }
  // The walk is in drawing order, back to front.
  std::reverse(out.begin(), out.end());
  return out;
}

std::vector<ClickableControl> find_clickable(const std::string& text) {
  std::vector<ClickableControl> out;
  for (ClickableControl& c : clickable_controls()) {
    const Node* node = c.target ? c.target->node() : nullptr;
    if (!node) continue;
    if (node->name() == text || c.label == text) out.push_back(std::move(c));
  }
  return out;
}

Vec2 canvas_to_screen(Vec2 canvas_point) {
  SceneTree* tree = SceneTree::current();
  if (!tree) return canvas_point;
  const std::vector<Canvas*> canvases = drawing_canvases(*tree);
  if (canvases.empty()) return canvas_point;
  const float factor = canvases.back()->scale_factor();
  return {canvas_point.x * factor, canvas_point.y * factor};
}

}  // namespace engine
