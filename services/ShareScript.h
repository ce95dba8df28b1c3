#pragma once
// ShareScript: the component behind a share button. It makes sure the game may write to
// storage, asking the player when it must, and then captures the screen and shares the picture
// with the share message (ScreenshotUtils::CaptureAndShare).
//
// It goes on from the player's answer itself, however late it comes; a denied request logs
// "Error permision write extenal" and shares nothing. Taps while a share is under way are
// ignored, so two quick taps share once. Main thread only.
#include <memory>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class ShareScript : public engine::Component {
 public:
  static constexpr const char* DENIED_LINE = "Error permision write extenal";

  // Starts a share unless one is under way.
  void Share();
  bool IsSharing() const { return sharing_; }

 protected:
  void on_disable() override { sharing_ = false; }  // its routine stops with it

 private:
  engine::Routine ShareScreen(std::shared_ptr<int> answer);
  bool sharing_ = false;
};
