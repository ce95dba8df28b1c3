#pragma once
// SelectMode: the difficulty picker (easy, normal, hard) with two arrows. It starts on the level
// flow's difficulty; moving it changes only what it shows until a mode or a song is started, which
// copies currentDifficultMode into the level flow. Each arrow press also asks the advertising
// manager for a full-screen advert, whose own limits decide whether one shows. Main thread only.
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "gameplay/LevelController.h"

class SelectMode : public engine::Component {
 public:
  DifficultMode currentDifficultMode = DifficultMode::normal;
  std::vector<engine::Handle<engine::Node>> listDifficultMode;  ///< weak: one per difficulty, by value

  // Shows exactly the object of the current difficulty.
  void refreshModeView();
  void NextMode();      ///< the right arrow: hard wraps to easy
  void PreviousMode();  ///< the left arrow: easy wraps to hard

 protected:
  void on_start() override;

 private:
  void Step(int by);
};
