#pragma once
// BackClosesPanel: marks a panel that a screen shows over itself (the week panel, the new-song
// panel, the ball store...) as one the back key closes while it is open, the way it closes a
// popup window. The back-key handler (BackKeyRouter.h) gives a press to the front-most open
// popup or marked panel before the screen's own back action, so a press never leaves a screen
// with something still open over it.
//
// Open means the node is active, unless `isOpen` says otherwise (a panel parked out of sight
// stays active); the press runs `onBack`, or deactivates the node when there is none. An `onBack`
// may keep the panel open (a panel whose close button has not come yet): the press is taken
// either way. Main thread only.
#include <functional>

#include "engine/scene/component.h"

class BackClosesPanel : public engine::Component {
 public:
  std::function<bool()> isOpen;  ///< none: open while the node is active
  std::function<void()> onBack;  ///< none: the press deactivates the node

  bool IsPanelOpen() const;
  void Close();
};
