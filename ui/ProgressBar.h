#pragma once
// ProgressBar: a value between 0 and 1 shown as the width of a bar that grows from its left
// edge, at once or animated, optionally kept in the stored settings so that the bar comes back
// at the same width the next time its screen opens. Main thread only.
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

class ProgressBar : public engine::Component {
 public:
  /* FIELDS (set by the scene) */
  engine::Handle<engine::Node> progressBar;  ///< weak: the bar whose width changes (a layout rectangle)
  float progressWidth = 1080;                ///< width at value 1, canvas units
  float minWidth = 60;                       ///< the bar is never narrower
  float animateTime = 2;                     ///< seconds of an animated change
  bool isSaveLastValue = false;
  std::string saveName;  ///< stored-settings key; empty with keeping on: the bar object's name, from start
  /* STATE */
  float progress = 0;  ///< the value last shown, as the caller gave it

  // Shows `value` (0..1 spans the bar; outside it the bar stays at its ends): the width is
  // progressWidth x value within [minWidth, progressWidth], tweened over animateTime or set at
  // once. Stores the value (unclamped) at once when keeping is on.
  void UpdateProgressStar(float value, bool animate);
  // Stores progress under saveName now, keeping on or not.
  void SaveProgress();
  // The width shown for `value`.
  float WidthFor(float value) const;

 protected:
  void on_start() override;
};
