#pragma once
// Tutorial: the help panel of the catalogue screen, a fixed series of pictures each with a line
// of text, one step per press of its next button. Finishing the last step closes the panel and
// rewinds it; closing it any other way keeps the step for the next opening. Main thread only.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Tutorial : public engine::Component {
 public:
  int currentStep = 0;
  int maxStep = 3;                        ///< the last step's index: the pictures' count minus one once started
  std::vector<engine::Sprite> sprites;    ///< one per step
  std::vector<std::string> descriptions;  ///< one per step, at least as many as sprites
  engine::Handle<engine::Image> currentImage;
  engine::Handle<engine::Text> currentDescription;

  void init();      ///< back to the first step
  void nextStep();  ///< the next step, or closes and rewinds after the last
  void show();
  void hide();

 protected:
  void on_start() override;

 private:
  void ShowStep();
};
