#include "gameplay/NumberRunning.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <utility>

#include "core/StringUtils.h"
#include "engine/core/engine.h"
#include "engine/scene/node.h"

int NumberRunning::StepFor(double from, double to, float duration, float frameSeconds) {
  if (!(frameSeconds > 0) || !std::isfinite(frameSeconds)) frameSeconds = FALLBACK_FRAME_SECONDS;
  // Single precision, as the frame time itself is.
  float frames = duration / frameSeconds;
  if (!(frames > 0)) frames = 1;  // a run of no time (or a duration that is not a number): one frame
  double step = std::trunc((to - from) / static_cast<double>(frames));
  if (std::isnan(step)) step = 0;
  if (step >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (step <= static_cast<double>(INT_MIN)) return INT_MIN;
  int whole = static_cast<int>(step);
  if (whole == 0) whole = from < to ? 1 : (from > to ? -1 : 0);
  return whole;
}

std::string NumberRunning::FormatValue(double value) const {
  if (isDotFormat) return StringUtils::getNumberDot(value);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void NumberRunning::setText(const std::string& value) {
  if (engine::Text* label = text.get()) label->text = value;
}

void NumberRunning::on_start() {
  if (!text) text = engine::Handle<engine::Text>(node()->get_component<engine::Text>());
}

void NumberRunning::startRun(double from, double to, float duration, std::function<void()> onDone) {
  if (!std::isfinite(to)) to = 0;
  if (!std::isfinite(from)) from = to;  // nothing to count from: the run ends at once on `to`
  numFrom = from;
  numTo = to;
  stepPerFrame = StepFor(from, to, duration, engine::game_clock().delta_time());
  onRunDone = std::move(onDone);
  isRunning = true;
  if (stepPerFrame == 0 && onRunDone) {
    // The ends are equal: the action runs now, and the frame that ends the run only writes the label.
    std::function<void()> done = std::move(onRunDone);
    onRunDone = nullptr;
    done();
  }
}

void NumberRunning::on_update() {
  if (!isRunning) return;
  const double step = static_cast<double>(stepPerFrame);
  bool ended = false;
  if (stepPerFrame >= 1) {
    if (numFrom < numTo - step) numFrom += step;
    else ended = true;
  } else {
    if (numFrom > numTo - step) numFrom += step;
    else ended = true;
  }
  if (ended) {
    isRunning = false;
    numFrom = numTo;
    // The action may start another run; the label below still shows where this one ended.
    std::function<void()> done = std::move(onRunDone);
    onRunDone = nullptr;
    const double shown = numFrom;
    if (done) done();
    setText(prefix + FormatValue(shown) + suffix);
    return;
  }
  setText(prefix + FormatValue(numFrom) + suffix);
}
