#pragma once
// A headless engine with a Presenter, and pixel helpers for checking what it draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/sdl/presenter.h"
#include "engine/render/rgba_image.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

namespace draw_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb rgb_of(engine::Color c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

inline Rgb pixel_at(const engine::RgbaImage& image, float x, float y) {
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  EXPECT_TRUE(ix >= 0 && iy >= 0 && ix < image.width && iy < image.height) << "pixel " << ix << "," << iy;
  if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) return {};
  const size_t i = (static_cast<size_t>(iy) * image.width + ix) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// The largest difference over the three channels.
inline int distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

inline ::testing::AssertionResult looks_like(Rgb actual, Rgb expected, int tolerance = 12) {
  if (distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ") is not near (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ")";
}

// An engine with input and a headless presenter of the given screen size.
class HeadlessDrawTest : public ::testing::Test {
 protected:
  explicit HeadlessDrawTest(int width = 405, int height = 720) : presenter_(options(width, height)) {
    engine::install_ui(engine_);
    presenter_.open();
    presenter_.attach(engine_);
  }

  static engine::PresenterOptions options(int width, int height) {
    engine::PresenterOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.assets_dir = TAPFALL_ASSETS_DIR;
    return o;
  }

  // Draws the scene as it is now and returns the pixels.
  engine::RgbaImage draw() {
    EXPECT_TRUE(presenter_.draw_offscreen());
    return presenter_.offscreen_image();
  }

  engine::Engine engine_;
  engine::Presenter presenter_;
};

}  // namespace draw_test
