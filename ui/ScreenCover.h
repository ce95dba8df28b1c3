#pragma once
// ScreenCover: a panel that a screen shows over itself (the week panel, the ball store) hides the
// screen's own content while it is shown and brings it back when it goes, so nothing of the
// screen peeks out around the panel or is cut by its edge at any window size. Content destroyed
// meanwhile (a scene change) is left alone. Main thread only.
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

class ScreenCover : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Node>> covered;  ///< weak: what the panel hides while shown

 protected:
  void on_enable() override { Show(false); }
  void on_disable() override { Show(true); }

 private:
  void Show(bool shown);
};
