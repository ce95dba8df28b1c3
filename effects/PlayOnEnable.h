#pragma once
// PlayOnEnable: plays its particles and a sound effect each time it is shown.
#include <string>

#include "engine/scene/component.h"

class PlayOnEnable : public engine::Component {
 public:
  std::string soundFx;

 protected:
  void on_enable() override;
};
