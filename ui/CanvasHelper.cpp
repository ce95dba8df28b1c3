/*
 * Keeps a shared list of weak canvas handles and lets the front one poll the screen on behalf of
 * the others. Each poll compares the screen with the last recorded values; a difference is stored
 * first, then canvases are refitted or listeners called, so a listener reads the new state. An
 * orientation change only raises its event, while refitting follows from the safe area or the
 * desktop size.
 */
#include "ui/CanvasHelper.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/services/app_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace {

bool sameRect(const engine::Rect& a, const engine::Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void dropDead(std::vector<engine::Handle<CanvasHelper>>& list) {
  std::erase_if(list, [](const engine::Handle<CanvasHelper>& h) { return !h; });
}

}  // namespace

bool CanvasHelper::IsMobilePlatform() { return engine::app_services().is_mobile(); }

void CanvasHelper::ResetForTests() {
  instances_.clear();
  screenInfoRecorded_ = false;
  isLandscape_ = false;
  lastOrientation_ = engine::ScreenOrientation::PORTRAIT;
  lastResolution_ = {0, 0};
  lastSafeArea_ = {};
  onOrientationChange.clear();
  onResolutionChange.clear();
}

// The screen state is recorded by the first canvas only; a later one recording it again could hide
// a change the front canvas has not yet polled.
void CanvasHelper::on_create() {
  dropDead(instances_);
  if (std::find(instances_.begin(), instances_.end(), this) == instances_.end()) instances_.emplace_back(this);
  engine::Node* child = node()->find("SafeArea");
  safeArea_ = child && child->rect_transform() ? child : nullptr;
  if (!screenInfoRecorded_) {
    lastOrientation_ = engine::Screen::orientation();
    lastResolution_ = engine::Screen::size();
    lastSafeArea_ = engine::Screen::safe_area();
    screenInfoRecorded_ = true;
  }
}

void CanvasHelper::on_destroy() {
  // Handles already dead go too, so the next live canvas moves to the front and takes over the
  // polling.
  std::erase_if(instances_, [this](const engine::Handle<CanvasHelper>& h) { return !h || h.get() == this; });
}

engine::RectTransform* CanvasHelper::SafeAreaRect() const {
  engine::Node* n = safeArea_.get();
  return n ? n->rect_transform() : nullptr;
}

void CanvasHelper::ApplySafeArea() {
  engine::RectTransform* rt = SafeAreaRect();
  if (!rt) return;
  const engine::Rect s = engine::Screen::safe_area();
  // With a 1125 x 2436 canvas rectangle and a safe area at y 102 of height 2244, the vertical
  // anchors become 102 / 2436 = 0.042 and 2346 / 2436 = 0.963.
  const engine::ScreenRect canvasRect = engine::screen_rect(node());
  const float w = canvasRect.w, h = canvasRect.h;
  if (w <= 0 || h <= 0) return;  // a canvas of no size: keep the last fit
  rt->anchor_min = {s.x / w, s.y / h};
  rt->anchor_max = {(s.x + s.w) / w, (s.y + s.h) / h};
}

void CanvasHelper::on_update() {
  // Dead handles go first, or one at the front would match no canvas and the polling would stop.
  dropDead(instances_);
  if (instances_.empty() || instances_.front().get() != this) return;
  if (IsMobilePlatform()) {
    if (engine::Screen::orientation() != lastOrientation_) OrientationChanged();
    if (!sameRect(engine::Screen::safe_area(), lastSafeArea_)) SafeAreaChanged();
  } else {
    const engine::Vec2 size = engine::Screen::size();
    if (size.x != lastResolution_.x || size.y != lastResolution_.y) ResolutionChanged();
  }
}

void CanvasHelper::OrientationChanged() {
  lastOrientation_ = engine::Screen::orientation();
  lastResolution_ = engine::Screen::size();
  isLandscape_ = lastOrientation_ == engine::ScreenOrientation::LANDSCAPE_LEFT ||
                 lastOrientation_ == engine::ScreenOrientation::LANDSCAPE_RIGHT;
  onOrientationChange.invoke();
}

void CanvasHelper::ResolutionChanged() {
  const engine::Vec2 size = engine::Screen::size();
  if (size.x == lastResolution_.x && size.y == lastResolution_.y) return;
  // A minimised window (the screen reports a pixel or less) keeps the last fit.
  if (size.x <= 1 || size.y <= 1) return;
  // Stored only past the minimised check, so a window minimised at 1280 x 720 and restored to that
  // size counts as unchanged.
  lastResolution_ = size;
  isLandscape_ = engine::Screen::width() > engine::Screen::height();
  // On the desktop the safe area is in pixels of the window that just changed: fit again.
  lastSafeArea_ = engine::Screen::safe_area();
  RefitAll();
  onResolutionChange.invoke();
}

void CanvasHelper::SafeAreaChanged() {
  const engine::Rect s = engine::Screen::safe_area();
  if (sameRect(s, lastSafeArea_)) return;
  lastSafeArea_ = s;
  RefitAll();
}

void CanvasHelper::RefitAll() {
  // A copy: a refit may make or destroy canvases.
  const auto list = instances_;
  // The copied handles are weak: a canvas destroyed by an earlier refit reads as null and is
  // skipped.
  for (const auto& h : list)
    if (CanvasHelper* c = h.get()) {
      // The canvas refreshes first because ApplySafeArea divides by its rectangle.
      if (auto* canvas = c->node()->get_component<engine::Canvas>()) canvas->refresh();
      c->ApplySafeArea();
    }
}

engine::Vec2 CanvasHelper::GetCanvasSize() {
  for (const auto& h : instances_)
    if (CanvasHelper* c = h.get())
      if (engine::RectTransform* rt = c->node()->rect_transform()) return rt->size_delta;
  return {0, 0};
}

engine::Vec2 CanvasHelper::GetSafeAreaSize() {
  // Canvases without a usable "SafeArea" child are passed over.
  for (const auto& h : instances_)
    if (CanvasHelper* c = h.get())
      if (engine::RectTransform* rt = c->SafeAreaRect()) return rt->size_delta;
  return GetCanvasSize();
}
