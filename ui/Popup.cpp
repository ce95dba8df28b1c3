/*
 * Moves the panel by copying a marker's anchored position onto the panel's own rectangle. Showing
 * first activates the popup node if needed and then moves the panel, while hiding only moves it.
 * The `shown` flag records the last request, so it changes even when a missing marker leaves the
 * panel in place.
 */
#include "ui/Popup.h"

#include "engine/log/log.h"
#include "engine/scene/transform.h"

namespace {

constexpr const char* TAG = "Popup";

// A marker's anchored position; a marker that is missing or no rectangle gives nothing.
bool MarkerPosition(const engine::Handle<engine::Node>& marker, const char* which, engine::Vec2& out) {
  engine::Node* node = marker.get();
  engine::RectTransform* rt = node ? node->rect_transform() : nullptr;
  // `out` is not written on this path, so callers use it only after a true result.
  if (!rt) {
    engine::log_warning(TAG, std::string("the popup's ") + which + " marker is not set; the panel stays where it is");
    return false;
  }
  out = rt->anchored_position;
  return true;
}

}  // namespace

void Popup::init() {
  ownRect = engine::Handle<engine::Node>(node());
  shown = false;
}

void Popup::on_start() {
  init();
  // Only an empty handle falls back to this node; a popup set by the scene is kept.
  if (!popup) popup = engine::Handle<engine::Node>(node());
}

engine::RectTransform* Popup::OwnRect() {
  // Used before init (a subclass that starts otherwise): the rectangle is taken here instead.
  if (!ownRect) ownRect = engine::Handle<engine::Node>(node());
  return ownRect->rect_transform();
}

void Popup::moveToShowPos() {
  engine::Vec2 place;
  engine::RectTransform* rt = OwnRect();
  if (rt && MarkerPosition(showPos, "shown-place", place)) rt->anchored_position = place;
}

void Popup::showPopup() {
  if (engine::Node* target = popup.get())
    if (!target->active_self()) target->set_active(true);
  moveToShowPos();
  shown = true;
}

void Popup::hidePopup() {
  engine::Vec2 place;
  engine::RectTransform* rt = OwnRect();
  if (rt && MarkerPosition(hidePos, "hidden-place", place)) rt->anchored_position = place;
  shown = false;
}

// Leaves `shown` as it is: a direct move counts as neither showing nor hiding.
void Popup::MoveGuiElement(engine::Vec2 position) {
  if (engine::RectTransform* rt = OwnRect()) rt->anchored_position = position;
}

void Popup::ReShow() { start_routine(reShowRoutine()); }

engine::Routine Popup::reShowRoutine() {
  hidePopup();
  // isShow() gives false during this wait, until showPopup sets the flag again.
  co_await engine::wait_seconds(RESHOW_SECONDS);
  showPopup();
}
