/*
 * Raises the percent by one drawn step per call and does nothing more once it has reached
 * CLIMB_LIMIT.
 */
#include "ui/LoadingPercent.h"

#include <algorithm>

#include "engine/time/random.h"

void LoadingPercent::Advance() {
  if (percent > CLIMB_LIMIT - 1) return;
  int index = 0;
  if (pick_) {
    index = std::clamp(pick_(), 0, static_cast<int>(STEPS.size()) - 1);
  } else {
    index = engine::random().int_in_range(0, static_cast<int>(STEPS.size()) - 1);
  }
  // From 97, a step of 5 would give 102; the minimum holds it at 99.
  percent = std::min(percent + STEPS[static_cast<size_t>(index)], CLIMB_LIMIT);
}
