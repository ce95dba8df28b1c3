#include "ui/LoadingPercent.h"

#include <algorithm>

void LoadingPercent::Advance() {
  if (percent > CLIMB_LIMIT - 1) return;
  int index = 0;
  if (pick_) {
    index = std::clamp(pick_(), 0, static_cast<int>(STEPS.size()) - 1);
  } else {
    std::uniform_int_distribution<int> draw(0, static_cast<int>(STEPS.size()) - 1);
    index = draw(rng_);
  }
  percent = std::min(percent + STEPS[static_cast<size_t>(index)], CLIMB_LIMIT);
}
