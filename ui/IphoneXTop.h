#pragma once
// IphoneXTop: on the notched tall phone, moves its element down by the notch's share of the
// canvas height and (isCreateHeader) hangs the strip "CanvasHeaderIphoneX" from the canvas's top
// edge to cover the notch. On any other device it leaves the layout as the scene made it.
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

inline constexpr const char* IPHONE_X_HEADER_TEMPLATE = "CanvasHeaderIphoneX";

class IphoneXTop : public engine::Component {
 public:
  engine::Handle<engine::Node> canvas;  ///< weak: the root of the element's canvas
  bool isCreateHeader = true;

  // The notch margin in canvas units for a screen `screenHeight` pixels tall and a canvas
  // `canvasHeight` units tall (the fixed reference safe area of that phone).
  static float MarginFor(float screenHeight, float canvasHeight);
  // Applies the margin (and the header) as on the notched phone, for a screen of `screenSize`
  // pixels, and logs what it did; start calls it there only.
  void Apply(engine::Vec2 screenSize);
  // The line Apply() logs.
  static std::string LogLine(float margin, engine::Vec2 screenSize, float percent);

 protected:
  void on_start() override;
};

// IphoneXBottom: on the notched tall phone, raises its element by bottomOffset canvas units.
class IphoneXBottom : public engine::Component {
 public:
  static constexpr float bottomOffset = 30;
  void Apply();

 protected:
  void on_start() override;
};

// Registers the template "CanvasHeaderIphoneX": a plain dark strip.
void RegisterIphoneXHeaderTemplate();
