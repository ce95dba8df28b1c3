/*
 * Reports what the screen currently shows and which controls a press can reach, built anew from
 * the live scene on each call. drawn_nodes() lists world sprites first, then walks the drawing
 * canvases; clickable_controls() walks the same canvases but keeps a control only if the
 * EventSystem picks it at its centre. find_clickable() filters that second list by name or label.
 * Rectangles are in screen pixels, and a canvas's scale factor converts points to and from canvas
 * units.
 */
#include "engine/ui/ui_query.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

bool is_clickable_kind(const PointerTarget* t) {
  // A text field is pressed to take the focus before typing.
  return dynamic_cast<const Button*>(t) || dynamic_cast<const Toggle*>(t) || dynamic_cast<const TextInput*>(t);
}

// At a factor of 2, screen point (200, 100) is canvas point (100, 50). A factor of zero or less
// returns the point as it is, which avoids dividing by zero.
Vec2 to_canvas(Vec2 screen, const Canvas* canvas) {
  const float factor = canvas ? canvas->scale_factor() : 1.0f;
  return factor > 0 ? Vec2{screen.x / factor, screen.y / factor} : screen;
}

ScreenRect window_rect() { return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// The part of a picture its fill shows.
ScreenRect filled_part(const Image& image, ScreenRect r) {
  if (image.fill_method == FillMethod::NONE) return r;
  const float a = clamp01(image.fill_amount);
  if (image.fill_method == FillMethod::HORIZONTAL) {
    // Origin 1 keeps the right edge fixed, and the shift needs the full width, so it comes before
    // the scaling: 100 px wide at x 0 and filled to 0.25 becomes x 75, width 25.
    if (image.fill_origin == 1) r.x += r.w * (1 - a);
    r.w *= a;
  } else {
    // y grows downwards, so moving the top down keeps the bottom edge fixed; origin 1 fills from
    // the top instead.
    if (image.fill_origin != 1) r.y += r.h * (1 - a);
    r.h *= a;
  }
  return r;
}

// The rectangle of a label's laid-out text; empty when it shows no text.
ScreenRect text_rect(const Text& text, const UiVisit& v) {
  // A font size of 14 at scale 1.5 is laid out at 21 px. The absolute value keeps a node flipped
  // by a negative scale measurable.
  const int px = std::max(1, static_cast<int>(std::lround(text.font_size * std::abs(v.place.scale.y))));
  const TextLayout& layout = text.layout_in(v.place.rect, px);
  const float lh = text_measurer().line_height(px);
  float left = 0, top = 0, right = 0, bottom = 0;
  // The first visible run sets the bounds. Starting from zeros would stretch the union to the
  // screen's top-left corner.
  bool any = false;
  for (const PlacedRun& run : layout.runs) {
    if (run.width <= 0) continue;
    const float r = run.position.x + run.width, b = run.position.y + lh;
    if (!any) {
      left = run.position.x, top = run.position.y, right = r, bottom = b;
      any = true;
    } else {
      left = std::min(left, run.position.x), top = std::min(top, run.position.y);
      right = std::max(right, r), bottom = std::max(bottom, b);
    }
  }
  return any ? ScreenRect{left, top, right - left, bottom - top} : ScreenRect{};
}

// The part of `r` that shows: inside the clip (when there is one) and the window; empty when
// nothing of it does.
ScreenRect shown_part(ScreenRect r, const std::optional<ScreenRect>& clip) {
  if (r.w <= 0 || r.h <= 0) return {};
  if (clip) r = intersect(*clip, r);
  // The window only decides whether anything shows; the returned rectangle is cut by the clip but
  // may still reach past the window's edge.
  if (r.empty() || intersect(window_rect(), r).empty()) return {};
  return r;
}

}  // namespace

const char* drawn_kind_name(DrawnKind kind) {
  switch (kind) {
    case DrawnKind::PICTURE:
      return "picture";
    case DrawnKind::LABEL:
      return "label";
    case DrawnKind::BUTTON:
      return "button";
    case DrawnKind::FIELD:
      return "field";
    case DrawnKind::PANEL:
      return "panel";
  }
  // Reached only by a value outside the enumerators.
  return "picture";
}

// On a canvas, a node gives at most one entry as a control, picture or panel, plus one for each
// Text component on it that shows.
std::vector<DrawnNode> drawn_nodes() {
  std::vector<DrawnNode> out;
  SceneTree* tree = SceneTree::current();
  if (!tree) return out;
  for (const WorldSpriteQuad& w : world_sprite_quads(*tree))
    if (const ScreenRect r = shown_part(w.quad.dst, std::nullopt); !r.empty())
      out.push_back({w.sprite->node()->path(), DrawnKind::PICTURE, r});
  for (Canvas* canvas : drawing_canvases(*tree)) {
    walk_canvas(canvas, [&](const UiVisit& v) {
      if (v.alpha <= 0) return;
      const std::string path = v.node->path();
      const ScreenRect r = v.place.rect;
      bool control = false;
      for (const PointerTarget* t : v.node->get_components<PointerTarget>()) {
        // The first active control on a node stands for it; later ones are skipped.
        if (!t->is_active_and_enabled() || !is_clickable_kind(t) || control) continue;
        control = true;
        if (const ScreenRect shown = shown_part(r, v.clip); !shown.empty())
          out.push_back({path, dynamic_cast<const TextInput*>(t) ? DrawnKind::FIELD : DrawnKind::BUTTON, shown});
      }
      // A control's own graphics are part of the control, so they are not listed again as
      // pictures.
      bool pictured = control;
      for (const Component* c : v.node->get_components<Component>()) {
        if (!c->enabled()) continue;
        // Text is a Graphic as well, so it is handled first and never reaches the picture test. It
        // leaves `pictured` alone, so a node can list both its label and its picture.
        if (auto* text = dynamic_cast<const Text*>(c)) {
          if (text->color.a <= 0) continue;
          if (const ScreenRect tr = shown_part(text_rect(*text, v), v.clip); !tr.empty())
            out.push_back({path, DrawnKind::LABEL, tr});
          continue;
        }
        const auto* graphic = dynamic_cast<const Graphic*>(c);
        if (!graphic || pictured || graphic->color.a <= 0) continue;
        ScreenRect pr = r;
        if (auto* image = dynamic_cast<const Image*>(c)) {
          // An unfilled image shows nothing. Skipping it before `pictured` is set lets a later
          // graphic on the node be listed instead.
          if (image->fill_method != FillMethod::NONE && clamp01(image->fill_amount) <= 0) continue;
          pr = filled_part(*image, r);
        }
        pr = shown_part(pr, v.clip);
        if (pr.empty()) continue;
        pictured = true;
        const bool panel = v.node->get_component<Panel>() != nullptr;
        out.push_back({path, panel ? DrawnKind::PANEL : DrawnKind::PICTURE, pr});
      }
      // A panel drawn by pictures of its children (a face, a frame) is still the box its controls sit in.
      if (!pictured && v.node->get_component<Panel>())
        if (const ScreenRect shown = shown_part(r, v.clip); !shown.empty())
          out.push_back({path, DrawnKind::PANEL, shown});
    });
  }
  return out;
}

// Lists the frontmost controls first. A control must be interactable, visible and the event
// system's own choice at its centre.
std::vector<ClickableControl> clickable_controls() {
  std::vector<ClickableControl> out;
  SceneTree* tree = SceneTree::current();
  EventSystem* events = EventSystem::current();
  // Presses are resolved through the event system, so without an enabled one nothing counts as
  // clickable.
  if (!tree || !events || !events->enabled()) return out;
  for (Canvas* canvas : drawing_canvases(*tree)) {
    walk_canvas(canvas, [&](const UiVisit& v) {
      if (!v.interactable || !v.blocks_raycasts || v.alpha <= 0) return;
      for (PointerTarget* t : v.node->get_components<PointerTarget>()) {
        if (!is_clickable_kind(t) || !t->is_active_and_enabled() || !t->is_interactable()) continue;
        const ScreenRect r = v.place.rect;
        if (r.empty()) continue;
        // The centre stands for the whole control: one with a covered edge is listed, one with a
        // covered centre is not, even if its edges show.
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
        // Tags are dropped, so a button labelled "<b>Play</b>" has the label "Play". A control
        // without label text falls back to its accessible name.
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

// Compares whole strings, case included, against the node's name or the label. Several controls
// can match, and they keep the front-to-back order.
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
  // Takes the factor of the last drawing canvas. At a factor of 2, (100, 50) becomes (200, 100),
  // which undoes to_canvas() for controls on a canvas with that same factor.
  const float factor = canvases.back()->scale_factor();
  return {canvas_point.x * factor, canvas_point.y * factor};
}

}  // namespace engine
