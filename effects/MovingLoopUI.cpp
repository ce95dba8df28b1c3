/*
 * Applies the sway to the anchored x of a layout rectangle, and holds still where there is none.
 */
#include "effects/MovingLoopUI.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace {
// The motions log under one tag.
constexpr const char* TAG = "Motions";
}  // namespace

void MovingLoopUI::on_enable() {
  // The base goes first because it sets moving_ itself; the check below can then only turn it off.
  MovingLoop::on_enable();
  if (moving_ && !node()->rect_transform()) {
    engine::log_warning(TAG, "MovingLoopUI on " + node()->name() + " has no layout rectangle; it stays where it is");
    moving_ = false;
  }
}

void MovingLoopUI::Apply(float x) {
  if (engine::RectTransform* rt = node()->rect_transform()) rt->anchored_position.x = x;
}
