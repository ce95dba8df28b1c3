/*
 * Holds the screen size and optional safe area as process-wide state, and flips rectangles between
 * y-down and y-up pixels. Orientation is worked out from the current size at each call.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

int g_width = Screen::DEFAULT_WIDTH;
int g_height = Screen::DEFAULT_HEIGHT;
std::optional<Rect> g_safe_area;

}  // namespace

ScreenRect intersect(ScreenRect a, ScreenRect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that only share an edge land here too; disjoint ones would otherwise get a negative
  // size.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// With screen_height 100, y 10 and height 20 give 100 - 30 = 70; to_up_rect() turns 70 back into
// 10.
ScreenRect to_screen_rect(Rect up, float screen_height) { return {up.x, screen_height - (up.y + up.h), up.w, up.h}; }

Rect to_up_rect(ScreenRect down, float screen_height) {
  return {down.x, screen_height - (down.y + down.h), down.w, down.h};
}

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::set_size(int width, int height) {
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}

ScreenOrientation Screen::orientation() {
  return g_height >= g_width ? ScreenOrientation::PORTRAIT : ScreenOrientation::LANDSCAPE_LEFT;
}

Rect Screen::safe_area() {
  // A set area is returned unchanged, even after set_size().
  if (g_safe_area) return *g_safe_area;
  return {0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}

void Screen::set_safe_area(Rect area) { g_safe_area = area; }
void Screen::clear_safe_area() { g_safe_area.reset(); }

void Screen::reset() {
  g_width = DEFAULT_WIDTH;
  g_height = DEFAULT_HEIGHT;
  g_safe_area.reset();
}

}  // namespace engine
