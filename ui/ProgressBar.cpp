/*
 * Turns a value into a limited bar width and applies it directly or through a tween, while
 * `progress` keeps the value as given. With isSaveLastValue on, on_start reads the stored value
 * and sends it through UpdateProgressStar, and each update writes the value back.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "core/GamePrefs.h"
#include "engine/log/log.h"
#include "engine/scene/transform.h"
#include "engine/tween/node_tweens.h"

namespace {
constexpr const char* TAG = "ProgressBar";
}

float ProgressBar::WidthFor(float value) const {
  // With the default widths, 0.5 gives 540, 0.01 gives 10.8 and is raised to 60, and 1.5 gives
  // 1620 and is cut to 1080.
  const float width = progressWidth * value;
  // A value that is not a number shows the empty bar rather than no bar at all.
  if (std::isnan(width)) return minWidth;
  // std::clamp requires a low bound no higher than the high one; the inner minimum ensures this
  // when progressWidth is smaller than minWidth.
  return std::clamp(width, std::min(minWidth, progressWidth), progressWidth);
}

void ProgressBar::on_start() {
  engine::Node* bar = progressBar.get();
  if (engine::RectTransform* rt = bar ? bar->rect_transform() : nullptr) rt->pivot = {0.0f, 0.5f};
  else
    engine::log_error(TAG, "the progress bar on " + node()->describe() + " has no bar rectangle; it cannot be drawn");
  if (!isSaveLastValue) return;
  // The key must be settled before the read below and the save inside UpdateProgressStar use it.
  if (saveName.empty()) saveName = bar ? bar->name() : node()->name();
  progress = GamePrefs().get_float(saveName, 0.0f);
  UpdateProgressStar(progress, false);
}

void ProgressBar::UpdateProgressStar(float value, bool animate) {
  progress = value;
  const float width = WidthFor(value);
  engine::Node* bar = progressBar.get();
  if (engine::RectTransform* rt = bar ? bar->rect_transform() : nullptr) {
    const engine::Vec2 to{width, rt->size_delta.y};
    if (animate) engine::tween_size(bar, to, animateTime);
    else rt->size_delta = to;
  }
  if (isSaveLastValue) SaveProgress();
}

void ProgressBar::SaveProgress() {
  GamePrefs().set_float(saveName, progress);
  GamePrefs().save();
}
