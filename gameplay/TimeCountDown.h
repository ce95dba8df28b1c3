#pragma once
// TimeCountDown: a label that counts whole seconds down in real time.
//
// It shows prefixTxt, the remaining seconds rounded up (a plain number, or "1h 2m 5sec" with
// isTimeFormat) and endTxt; reports each new whole second to onSecondChanged and calls
// onFinished(true) on the first frame that finds the time below zero. The count follows the
// engine's real-time clock (not scaled, not held by a pause): each tick, one updateInterval or
// more apart, subtracts all the real time since the last one, so late frames never make it drift.
//
// A scene may set `time`: the count then starts by itself on the object's first frame, from the
// whole seconds of that time. The revival offer starts one with StartRun. Main thread only.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class TimeCountDown : public engine::Component {
 public:
  /* FIELDS (set by the scene) */
  engine::Handle<engine::Text> text;  ///< weak: the label; none: the label on this object, taken at start
  bool isTimeFormat = false;          ///< "1h 2m 5sec" instead of a plain number
  std::string prefixTxt;
  std::string endTxt;
  float time = 0;  ///< seconds left; may end slightly below 0

  /* STATE */
  bool isRunning = false;
  bool updateText = false;                   ///< the label follows the time
  int lastWholeSecond = 0;                   ///< the last whole second reported (or started from)
  std::function<void(bool)> onFinished;      ///< may be empty
  std::function<void(int)> onSecondChanged;  ///< may be empty
  float updateInterval = 1;                  ///< real seconds between two ticks
  float lastTickTime = 0;                    ///< real time of the last tick

  /* OPERATIONS */
  // Starts (or restarts) a count of `seconds`: the label shows it at once; the two actions
  // replace earlier ones (empty ones too). A negative count finishes on the next frame.
  void StartRun(int seconds, std::function<void(bool)> onFinished, std::function<void(int)> onSecondChanged);
  // Stops counting; the label and the actions stay. StartRun starts it again.
  void Stop() { isRunning = false; }
  // Writes `value` to the label as it is (a running count with updateText rewrites it at its next tick).
  void setText(const std::string& value);
  void setUpdateTextFlag(bool value) { updateText = value; }
  // The remaining time truncated toward zero (0 in the last second and after the finish).
  int GetTime() const;

  // The remaining whole seconds as the label shows them: `seconds` rounded up. A time that is
  // not a number counts as 0; one past the int range is held at its ends.
  static int WholeSecondsUp(float seconds);

 protected:
  void on_start() override;
  void on_update() override;

 private:
  void refreshText();
  static float Now();
};
