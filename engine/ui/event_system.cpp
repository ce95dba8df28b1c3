#include "engine/ui/event_system.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

EventSystem* g_current = nullptr;

// Handles, not pointers: a callback run between collecting and testing (a click that loads a
// scene at once) may free what was collected.
struct HitEntry {
  Handle<Graphic> graphic;
  ScreenRect rect;
  std::optional<ScreenRect> clip;
};

// Every raycast target in drawing order; the top-most is the last that contains a point.
std::vector<HitEntry> collect_targets() {
  std::vector<HitEntry> out;
  SceneTree* tree = SceneTree::current();
  if (!tree) return out;
  for (Canvas* canvas : drawing_canvases(*tree)) {
    walk_canvas(canvas, [&out](const UiVisit& v) {
      if (!v.blocks_raycasts) return;
      for (Graphic* g : v.node->get_components<Graphic>())
        if (g->enabled() && g->raycast_target) out.push_back({Handle<Graphic>(g), v.place.rect, v.clip});
    });
  }
  return out;
}

Graphic* hit(const std::vector<HitEntry>& targets, Vec2 p) {
  for (size_t i = targets.size(); i-- > 0;) {
    const HitEntry& e = targets[i];
    if (e.rect.contains(p) && (!e.clip || e.clip->contains(p)))
      if (Graphic* g = e.graphic.get()) return g;
  }
  return nullptr;
}

// The first enabled pointer target on the graphic's node or above it.
PointerTarget* handler_of(Graphic* graphic) {
  if (!graphic) return nullptr;
  for (Node* n = graphic->node(); n; n = n->parent())
    for (PointerTarget* t : n->get_components<PointerTarget>())
      if (t->is_active_and_enabled()) return t;
  return nullptr;
}

PointerTarget* drag_handler_of(Graphic* graphic) {
  if (!graphic) return nullptr;
  for (Node* n = graphic->node(); n; n = n->parent())
    for (PointerTarget* t : n->get_components<PointerTarget>())
      if (t->is_active_and_enabled() && t->wants_drag() && t->is_interactable()) return t;
  return nullptr;
}

struct UiContext {
  Input input;
  EventSystem events;
};

const Engine* g_ui_engine = nullptr;

}  // namespace

EventSystem::EventSystem() : previous_current_(g_current) { g_current = this; }

EventSystem::~EventSystem() {
  if (g_current == this) g_current = previous_current_;
}

EventSystem* EventSystem::current() { return g_current; }

PointerTarget* EventSystem::focused() const { return focused_.get(); }

void EventSystem::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  // The flag changes first: the callbacks cancel_all runs may switch us again.
  enabled_ = enabled;
  if (!enabled) cancel_all();
}

Graphic* EventSystem::raycast(Vec2 screen) const { return hit(collect_targets(), screen); }

PointerTarget* EventSystem::target_at(Vec2 screen) const { return handler_of(raycast(screen)); }

bool EventSystem::is_touch_over_ui(int touch_id) const {
  auto it = pointers_.find(touch_id);
  return it != pointers_.end() && !it->second.ignored && it->second.over_ui;
}

void EventSystem::set_focus(PointerTarget* target) {
  PointerTarget* old = focused_.get();
  focused_ = Handle<PointerTarget>(target);
  if (old && old != target) old->on_focus_lost();
}

void EventSystem::cancel_all() {
  // Every pointer is let go before any callback runs, so a callback that touches the event
  // system again finds nothing left to cancel.
  struct Release {
    PointerEvent event;
    Handle<PointerTarget> dragged, pressed;
  };
  std::vector<Release> releases;
  for (auto& [id, p] : pointers_) {
    if (p.ignored) continue;
    releases.push_back({{id, p.last_position, {0, 0}, p.press_position}, p.dragging ? p.dragged : nullptr, p.pressed});
    p = Pointer{};
    p.ignored = true;
  }
  for (const Release& r : releases) {
    if (PointerTarget* d = r.dragged.get()) d->on_end_drag(r.event);
    if (PointerTarget* t = r.pressed.get()) t->on_pointer_up(r.event);
  }
  set_focus(nullptr);
}

void EventSystem::process(const Input& input) {
  // A pointer whose touch vanished without an end (input cleared) is let go quietly.
  std::erase_if(pointers_, [&input](const auto& entry) { return input.find_touch(entry.first) == nullptr; });

  std::optional<std::vector<HitEntry>> targets;  // built on first need: most frames route nothing
  auto hit_at = [&targets](Vec2 p) {
    if (!targets) targets = collect_targets();
    return hit(*targets, p);
  };

  // The wheel goes to the drag target under the pointer (a scroll view), like a drag would.
  if (enabled_ && input.wheel_delta() != 0 && input.pointer_position())
    if (PointerTarget* t = drag_handler_of(hit_at(*input.pointer_position()))) t->on_scroll(input.wheel_delta());

  for (const Touch& touch : input.touches()) {
    if (touch.from_keys) continue;
    const bool ending = touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::CANCELLED;
    if (touch.phase == TouchPhase::BEGAN) {
      Pointer p;
      p.press_position = touch.position;
      p.last_position = touch.position;
      if (!enabled_) {
        p.ignored = true;
        pointers_[touch.id] = p;
        continue;
      }
      Graphic* g = hit_at(touch.position);
      PointerTarget* target = handler_of(g);
      p.over_ui = g != nullptr;
      p.drag_candidate = Handle<PointerTarget>(drag_handler_of(g));
      if (focused_.get() && focused_.get() != target) set_focus(nullptr);
      pointers_[touch.id] = p;
      if (target && target->is_interactable()) {
        pointers_[touch.id].pressed = Handle<PointerTarget>(target);
        target->on_pointer_down({touch.id, touch.position, {0, 0}, touch.position});
      }
      continue;
    }
    auto it = pointers_.find(touch.id);
    if (it == pointers_.end()) continue;  // began before we were routing: not ours
    if (it->second.ignored || !enabled_) {
      if (ending) pointers_.erase(it);
      continue;
    }
    Pointer& p = it->second;
    PointerEvent e{touch.id, touch.position, touch.position - p.last_position, p.press_position};
    if (!p.dragging && p.drag_candidate && (touch.position - p.press_position).length() >= drag_threshold) {
      p.dragging = true;
      p.dragged = p.drag_candidate;
      // Dragging something other than what was pressed (a list under its buttons) lets go of
      // the press: the button must not click when the finger lifts.
      if (PointerTarget* pressed = p.pressed.get(); pressed && pressed != p.dragged.get()) {
        p.pressed.reset();
        p.click_allowed = false;
        pressed->on_pointer_up(e);
      }
      if (PointerTarget* d = p.dragged.get(); d && !p.ignored) d->on_begin_drag(e);
    }
    if (p.dragging && !p.ignored && (e.delta.x != 0 || e.delta.y != 0))
      if (PointerTarget* d = p.dragged.get()) d->on_drag(e);
    p.last_position = touch.position;
    if (!ending) continue;

    if (p.dragging && !p.ignored) {
      p.dragging = false;
      if (PointerTarget* d = p.dragged.get()) d->on_end_drag(e);
    }
    // Taken off the pointer before the call, so a cancel from inside the callback cannot send a second up.
    const Handle<PointerTarget> pressed = p.pressed;
    p.pressed.reset();
    if (PointerTarget* t = pressed.get()) {
      t->on_pointer_up(e);
      // The click goes to the control the touch began on, and only if it also ends over it. The
      // up callback may have switched us off (a touch guard) or freed the control: look again.
      PointerTarget* still = pressed.get();
      if (touch.phase == TouchPhase::ENDED && enabled_ && !p.ignored && p.click_allowed && still &&
          still->is_interactable() && handler_of(hit_at(touch.position)) == still)
        still->on_pointer_click(e);
    }
    pointers_.erase(touch.id);
  }
}

void install_ui(Engine& engine) {
  if (g_ui_engine == &engine && Input::current() && EventSystem::current()) {
    log_error("ui", "install_ui: input and the event system are already installed on this engine; call it once");
    return;
  }
  Screen::reset();
  auto context = std::make_shared<UiContext>();
  g_ui_engine = &engine;
  EngineHooks hooks;
  // The hook owns the context, so input lives exactly as long as the engine's frame does.
  hooks.dispatch_input = [context, &engine] {
    // Root canvases first: game code reads their driven sizes during the frame.
    for (Canvas* canvas : engine.tree().find_components<Canvas>()) canvas->refresh();
    context->input.begin_frame();
    context->events.process(context->input);
  };
  engine.add_hooks(std::move(hooks));
}

}  // namespace engine
