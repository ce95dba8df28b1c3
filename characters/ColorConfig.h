#pragma once
// ColorConfig: gives an element one of the theme colours of GameConstants (which the remote
// configuration may replace at start-up), once, when the element starts. The first flag set
// picks the colour, in the order isMain, isButton, isButtonUI, isBrighter, isDarker:
//   isMain / isBrighter / isDarker  the main, brighter or darker colour on the element's image,
//                                   text and sprite (each one present) and on its particles
//                                   (a random start colour between it and white)
//   isButton                        the button colour on its sprite
//   isButtonUI                      the interface button colour on its image
// A later change of the theme colours does not reach elements that have already started.
//
// ThemeConfig: a data asset of named colours (ColorTheme); nothing reads it at run time.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class ColorConfig : public engine::Component {
 public:
  bool isMain = true;
  bool isButton = false;
  bool isButtonUI = false;
  bool isBrighter = false;
  bool isDarker = false;

  // Applies the colour now (what starting does).
  void Apply();

 protected:
  void on_start() override { Apply(); }
};

struct ColorTheme {
  std::string name;
  engine::Color color;
};

struct ThemeConfig {
  std::vector<ColorTheme> listColor;
};
