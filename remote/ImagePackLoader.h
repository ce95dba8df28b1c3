#pragma once
// ImagePackLoader: a check of the picture store. When it starts it shows the data folder's
// "test.png" in its raw-image widget and writes "Load image:True" (or False) to the game's debug
// log. Place it in a scene to see that a picture put in the data folder loads.
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

class ImagePackLoader : public engine::Component {
 public:
  static constexpr const char* PICTURE = "/test.png";

  engine::Handle<engine::RawImage> rawImage;  ///< weak: the widget; the one on this object when unset

 protected:
  void on_start() override;
};
