#include "gameplay/TimeCountDown.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "characters/CommonUtils.h"
#include "engine/core/engine.h"
#include "engine/scene/node.h"

namespace {

// float -> int without the undefined conversions: NaN is 0, values past the range sit at its ends.
int ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

float TimeCountDown::Now() { return engine::game_clock().realtime_since_startup(); }

int TimeCountDown::WholeSecondsUp(float seconds) { return ClampToInt(std::ceil(static_cast<double>(seconds))); }

int TimeCountDown::GetTime() const { return ClampToInt(std::trunc(static_cast<double>(time))); }

void TimeCountDown::setText(const std::string& value) {
  if (engine::Text* label = text.get()) label->text = value;
}

void TimeCountDown::refreshText() {
  if (!updateText) return;
  const int n = WholeSecondsUp(time);
  setText(prefixTxt + (isTimeFormat ? CommonUtils::formatDuration(n) : std::to_string(n)) + endTxt);
}

void TimeCountDown::on_start() {
  if (!text) text = engine::Handle<engine::Text>(node()->get_component<engine::Text>());
  if (!(time > 0)) return;  // also a time that is not a number: nothing to count
  time = static_cast<float>(GetTime());
  lastTickTime = Now();
  isRunning = true;
  updateText = true;
  refreshText();
  lastWholeSecond = WholeSecondsUp(time);
}

void TimeCountDown::StartRun(int seconds, std::function<void(bool)> finished, std::function<void(int)> secondChanged) {
  time = static_cast<float>(seconds);
  lastTickTime = Now();
  isRunning = true;
  updateText = true;
  refreshText();
  lastWholeSecond = seconds;
  onFinished = std::move(finished);
  onSecondChanged = std::move(secondChanged);
}

void TimeCountDown::on_update() {
  if (!isRunning) return;
  if (time < 0 || std::isnan(time)) {
    isRunning = false;
    // A copy: the action may start a new count and replace the stored one.
    if (std::function<void(bool)> finished = onFinished) finished(true);
    if (!isRunning) return;
  }
  const float now = Now();
  if (now < lastTickTime + updateInterval) return;
  // All the real time since the last tick, so that late frames do not slow the count down.
  const float passed = std::max(now - lastTickTime, updateInterval);
  time -= passed;
  const int whole = WholeSecondsUp(time);
  if (whole < lastWholeSecond) {
    lastWholeSecond = whole;
    if (std::function<void(int)> changed = onSecondChanged) changed(whole);
  }
  refreshText();
  lastTickTime = now;
}
