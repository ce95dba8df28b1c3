#pragma once
// The Demo scene: one of each thing the engine draws, laid out on the phone's portrait canvas,
// to look at (tapfall --scene Demo) and to test the drawing path by a few pixels.
//
//   a sprite in the world      "Note", the picture DEMO_NOTE_PICTURE, in the upper third
//   a text in Vietnamese       "Canvas/Score", DEMO_SCORE_TEXT, just below the middle
//   a filled image             "Canvas/Bar/Fill", green, filled half way from the left over a grey track
//   a button                   "Canvas/Button", blue with a label; a click counts and bursts particles
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace tapfall_app {

inline constexpr const char* DEMO_SCENE = "Demo";
inline constexpr const char* DEMO_NOTE_PICTURE = "Pictures/demo/note.png";
inline constexpr const char* DEMO_WHITE_PICTURE = "Pictures/demo/white.png";
inline constexpr const char* DEMO_SCORE_TEXT = "Điểm cao: 1.234";

/* COLOURS (tests look for them) */
inline constexpr engine::Color DEMO_BACKGROUND = engine::Color::rgba8(24, 28, 48);
inline constexpr engine::Color DEMO_TRACK = engine::Color::rgba8(70, 70, 82);
inline constexpr engine::Color DEMO_FILL = engine::Color::rgba8(60, 200, 90);
inline constexpr engine::Color DEMO_BUTTON = engine::Color::rgba8(50, 120, 230);
inline constexpr float DEMO_FILL_AMOUNT = 0.5f;

// Sits on the scene's canvas: counts the button's clicks.
class DemoController : public engine::Component {
 public:
  int clicks() const { return clicks_; }

 protected:
  void on_create() override;

 private:
  void on_button_click();
  int clicks_ = 0;
};

// The ImagePack scene (tapfall --scene ImagePack): the picture store's check, an ImagePackLoader
// on a raw image in the middle of the screen. It shows the data folder's "test.png" and logs
// "Load image:True", or shows nothing and logs "Load image:False".
inline constexpr const char* IMAGE_PACK_SCENE = "ImagePack";

// Registers the scenes DEMO_SCENE and IMAGE_PACK_SCENE (again is harmless).
void register_demo_scene();

}  // namespace tapfall_app
