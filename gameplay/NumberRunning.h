#pragma once
// NumberRunning: a label that counts from one number to another, one step a frame, between a
// prefix and a suffix, and then runs an end action. The results screen runs the score and the
// ranking position with it.
//
// The step is the difference divided by the frames the run should take (its duration over the
// frame time at the start), truncated, and at least one unit: a run can take more frames than
// its duration, never fewer steps than one. The frame that ends the run runs the end action
// first and then writes the last value exactly. Main thread only.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class NumberRunning : public engine::Component {
 public:
  // The frame time a run is measured by when the frame that starts it has none (a frame of 0 s).
  static constexpr float FALLBACK_FRAME_SECONDS = 1.0f / 60.0f;

  /* FIELDS (set by the scene) */
  engine::Handle<engine::Text> text;  ///< weak: the label; none: the label on this object, taken at start
  std::string prefix;
  std::string suffix;
  bool isDotFormat = false;  ///< thousands grouping (getNumberDot) instead of the plain form

  /* STATE */
  double numFrom = 0;  ///< the value shown; moves towards numTo
  double numTo = 0;
  std::function<void()> onRunDone;  ///< end action of the current run; may be empty
  int stepPerFrame = 0;             ///< added each frame; negative when counting down
  bool isRunning = false;

  /* OPERATIONS */
  // Starts a run from `from` to `to` over about `duration` seconds, replacing any run under way
  // (whose end action then never runs). A run from a value to itself runs onDone at once, only
  // once, and shows the value at the next frame. Values that are not finite end at once on `to`
  // (0 when `to` is not finite either).
  void startRun(double from, double to, float duration, std::function<void()> onDone = nullptr);
  // Writes `value` to the label as it is; a run under way overwrites it at its next frame.
  void setText(const std::string& value);
  void setPrefix(const std::string& value) { prefix = value; }
  void setSuffix(const std::string& value) { suffix = value; }

  // The step a run takes: (to - from) / (duration / frameSeconds) truncated toward zero, then
  // +1 / -1 when that is 0 and the ends differ. A duration or frame time that is 0, negative or
  // not a number can give no frame count: the run then takes one frame (duration) or is measured
  // at FALLBACK_FRAME_SECONDS (frame time). Held within the int range.
  static int StepFor(double from, double to, float duration, float frameSeconds);
  // The value as the label writes it: grouped like getNumberDot, or the shortest text of the
  // double (12, 12.5).
  std::string FormatValue(double value) const;

 protected:
  void on_start() override;
  void on_update() override;
};
