/*
 * Shifts a node down by the share of the screen above a fixed reference safe area, and can add a
 * black strip of that height at the top of the canvas; a second component raises its node by a set
 * offset. Both act at start only when the detector reports the phone, and their Apply methods do
 * the work without asking it. The share is taken in screen pixels and then scaled to canvas units.
 */
#include "ui/IphoneXTop.h"

#include <cstdio>
#include <string>

#include "engine/log/log.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_registry.h"
#include "ui/IphoneXDetector.h"
#include "ui/UIUtils.h"
#include "ui/UiBuild.h"

namespace {
// The safe area that phone reports in portrait, in pixels.
constexpr float REFERENCE_SAFE_X = 0;
constexpr float REFERENCE_SAFE_Y = 102;
constexpr float REFERENCE_SAFE_WIDTH = 1125;
constexpr float REFERENCE_SAFE_HEIGHT = 2244;
}  // namespace

void RegisterIphoneXHeaderTemplate() {
  // Returning early when the template exists lets Apply call this each time it needs a header.
  if (engine::has_template(IPHONE_X_HEADER_TEMPLATE)) return;
  engine::register_template(IPHONE_X_HEADER_TEMPLATE, [](engine::Node* parent) {
    // The strip is built with no height; Apply sets it once the margin is known.
    engine::Node* strip = ui_build::Child(parent, IPHONE_X_HEADER_TEMPLATE, {0.5f, 1}, {0, 0}, {640, 0});
    ui_build::Fill(strip, engine::Color::black());
    return strip;
  });
}

namespace {

// A screen 2436 high gives 1 - 2346 / 2436 = 0.037, so a canvas 1000 units high gets a margin of
// about 37. A height of 0 gives 0 instead of a division by zero.
float NotchPercent(float screenHeight) {
  return screenHeight > 0 ? 1 - (REFERENCE_SAFE_Y + REFERENCE_SAFE_HEIGHT) / screenHeight : 0;
}

// A number as the log shows it: six significant digits, no trailing zeros.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

float IphoneXTop::MarginFor(float screenHeight, float canvasHeight) {
  return NotchPercent(screenHeight) * canvasHeight;
}

std::string IphoneXTop::LogLine(float margin, engine::Vec2 screenSize, float percent) {
  return "Iphone X detect : margin top " + Number(margin) + " safe area (x " + Number(REFERENCE_SAFE_X) + ", y " +
         Number(REFERENCE_SAFE_Y) + ", width " + Number(REFERENCE_SAFE_WIDTH) + ", height " +
         Number(REFERENCE_SAFE_HEIGHT) + ") screen (" + Number(screenSize.x) + ", " + Number(screenSize.y) +
         ") percent " + Number(percent);
}

void IphoneXTop::on_start() {
  if (!IphoneXDetector::IsIphoneX()) return;
  Apply({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
}

// Moves the node relative to where it stands, so a second call would shift it again. Without a
// canvas the height counts as 0, which makes the margin 0 and leaves the node in place.
void IphoneXTop::Apply(engine::Vec2 screenSize) {
  engine::Node* root = canvas.get();
  engine::RectTransform* canvasRect = root ? root->rect_transform() : nullptr;
  const float canvasHeight = canvasRect ? canvasRect->size_delta.y : 0;
  const float margin = MarginFor(screenSize.y, canvasHeight);
  engine::log_info("IphoneXTop", LogLine(margin, screenSize, NotchPercent(screenSize.y)));
  if (engine::RectTransform* rt = node()->rect_transform()) rt->anchored_position.y -= margin;
  else transform().set_local_position(transform().local_position() - engine::Vec3{0, margin, 0});
  if (!isCreateHeader || !root) return;
  RegisterIphoneXHeaderTemplate();
  engine::Node* header = UIUtils::Spawn(IPHONE_X_HEADER_TEMPLATE, {0, 0, 0}, {1, 1, 1}, root, true);
  engine::RectTransform* rt = header ? header->rect_transform() : nullptr;
  if (!rt) return;
  rt->size_delta = {rt->size_delta.x, margin};
  // With pivot and anchors on the top edge, the strip's height hangs down from the top of the
  // canvas.
  rt->pivot = {0.5f, 1};
  rt->anchor_min = {0, 1};
  rt->anchor_max = {1, 1};
}

void IphoneXBottom::on_start() {
  if (IphoneXDetector::IsIphoneX()) Apply();
}

// Adds to the current position, so each call raises the node by another bottomOffset.
void IphoneXBottom::Apply() {
  if (engine::RectTransform* rt = node()->rect_transform()) rt->anchored_position.y += bottomOffset;
  else transform().set_local_position(transform().local_position() + engine::Vec3{0, bottomOffset, 0});
}
