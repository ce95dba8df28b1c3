#pragma once
// Screen: the drawable area of the window (or of the headless frame), in pixels.
//
// FOR THE RENDERER / WINDOW: call Screen::set_size() whenever the drawable size changes (and once
// at start-up); set_safe_area() when the platform reports one. Everything else reads these.
//
// Two rectangle conventions meet here, so each value says which one it uses:
//   ScreenRect  pixels, x right, y DOWN, origin top-left (what the renderer draws with)
//   Rect        (engine/core/math.h) pixels, x right, y UP, origin bottom-left (the layout's and
//               the safe area's convention, as game code expects)
// The values are process-wide; install_ui() (engine/ui/event_system.h) resets them to the defaults.
#include "engine/core/math.h"

namespace engine {

/* SCREEN RECTANGLES */
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  ///< x, y: top-left corner, y down
  constexpr bool operator==(const ScreenRect&) const = default;
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool empty() const { return w <= 0 || h <= 0; }
};
// The overlap of two rectangles (empty, with zero size, when they do not meet).
ScreenRect intersect(ScreenRect a, ScreenRect b);
// A y-up rectangle on a screen `screen_height` pixels tall, as a y-down one, and back.
ScreenRect to_screen_rect(Rect up, float screen_height);
Rect to_up_rect(ScreenRect down, float screen_height);

enum class ScreenOrientation { PORTRAIT, PORTRAIT_UPSIDE_DOWN, LANDSCAPE_LEFT, LANDSCAPE_RIGHT, UNKNOWN };

class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 640;
  static constexpr int DEFAULT_HEIGHT = 1138;

  /* SIZE */
  static int width();
  static int height();
  static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // Sizes below 1 pixel are raised to 1 (a minimised window must not divide by zero).
  static void set_size(int width, int height);
  // Portrait when the screen is at least as tall as it is wide, else landscape left.
  static ScreenOrientation orientation();

  /* SAFE AREA (y up from the bottom-left, like Rect) */
  // The part of the screen not covered by notches or system bars; the whole screen unless set.
  static Rect safe_area();
  static void set_safe_area(Rect area);
  static void clear_safe_area();  ///< back to the whole screen, following later size changes

  // Default size and no safe area (a fresh engine, tests).
  static void reset();
};

}  // namespace engine
