#pragma once
// BoxNumText: a floating points text ("+3") that follows a box on screen. It sits on a node under
// a canvas (the score area) and moves its layout rectangle to where `camera` shows the target.
#include <string>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"

class BoxNumText : public engine::Component {
 public:
  engine::Handle<engine::Camera> camera;  ///< weak: the round's camera
  engine::Handle<engine::Text> text;      ///< weak: the label (the template's own)

  // Follows `target` from now on (none: stays where it is).
  void setTarget(engine::Node* target);
  void setText(const std::string& value);

 protected:
  void on_late_update() override;

 private:
  engine::Handle<engine::Node> target_;
};
