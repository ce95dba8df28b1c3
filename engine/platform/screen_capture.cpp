/*
 * Turns the current frame into pixels or a PNG by way of one installed callback that can only
 * write files. A capture to memory therefore writes a scratch file, reads it back, deletes it,
 * decodes it and cuts out the wanted region. A capture to a named file has the callback write
 * straight to that path. Both clear the target name first and remove it again on failure, and both
 * fail while no callback is installed.
 */
#include "engine/platform/screen_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/render/rgba_image.h"

namespace engine {
namespace {

constexpr const char* TAG = "capture";
constexpr const char* SCRATCH_NAME = "capture-frame.png";

// Created on the first call, so it is ready whenever it is used; an empty function means that
// nothing can be captured.
std::function<bool(const std::string&)>& saver() {
  static std::function<bool(const std::string&)> fn;
  return fn;
}

}  // namespace

std::optional<ClippedRegion> clip_to_screen(const PixelRegion& region, int screen_width, int screen_height) {
  // NaN must stop here: std::min and std::max would drop it and return the screen edge, so a NaN
  // region would pass as the whole screen.
  if (!std::isfinite(region.x) || !std::isfinite(region.y) || !std::isfinite(region.width) ||
      !std::isfinite(region.height))
    return std::nullopt;
  const double left = std::max(0.0, std::floor(static_cast<double>(region.x)));
  const double bottom = std::max(0.0, std::floor(static_cast<double>(region.y)));
  // Both edges are floored, not the size: x 10.6 with width 5 covers pixels 10 to 14, while x 10.6
  // with width 0.3 floors to 10 twice and counts as empty.
  const double right =
      std::min(static_cast<double>(screen_width), std::floor(static_cast<double>(region.x) + region.width));
  const double top =
      std::min(static_cast<double>(screen_height), std::floor(static_cast<double>(region.y) + region.height));
  if (right <= left || top <= bottom) return std::nullopt;
  return ClippedRegion{static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
                       static_cast<int>(top - bottom)};
}

void set_frame_saver(std::function<bool(const std::string& path)> save) { saver() = std::move(save); }

std::optional<RgbaImage> capture_screen(std::optional<PixelRegion> region) {
  if (!saver()) {
    log_error(TAG, "no screen to capture");
    return std::nullopt;
  }
  // The frame saver writes files only: the frame passes through a scratch file of the data folder.
  Files& f = files();
  const std::optional<std::string> path = f.data_path(SCRATCH_NAME);
  // The saver writes to the path as it finds it: a link planted there would be written through.
  if (!path || !f.ensure_data_dir() || !f.remove(SCRATCH_NAME) || !saver()(*path)) {
    log_error(TAG, "the screen could not be captured");
    f.remove(SCRATCH_NAME);
    return std::nullopt;
  }
  std::optional<std::vector<std::uint8_t>> bytes = f.read_bytes(SCRATCH_NAME);
  // Removed before decoding, so no later return leaves the scratch file behind.
  f.remove(SCRATCH_NAME);
  std::optional<RgbaImage> frame = bytes ? decode_rgba_image(*bytes) : std::nullopt;
  if (!frame) {
    log_error(TAG, "the captured frame could not be read back");
    return std::nullopt;
  }
  if (!region) return frame;
  std::optional<ClippedRegion> clip = clip_to_screen(*region, frame->width, frame->height);
  if (!clip) {
    log_error(TAG, "the capture region has no pixel on the screen");
    return std::nullopt;
  }
  RgbaImage cut;
  cut.width = clip->width;
  cut.height = clip->height;
  cut.rgba.resize(static_cast<size_t>(cut.width) * cut.height * 4);
  // Rows are stored top first; the region counts from the bottom.
  const int top_row = frame->height - (clip->y + clip->height);
  // With a 720-row frame and a clip at y 100, height 50, top_row is 570, so rows 570 to 619 are
  // copied.
  for (int row = 0; row < cut.height; ++row) {
    const size_t from = (static_cast<size_t>(top_row + row) * frame->width + clip->x) * 4;
    std::copy_n(frame->rgba.begin() + static_cast<std::ptrdiff_t>(from), static_cast<size_t>(cut.width) * 4,
                cut.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * cut.width * 4));
  }
  return cut;
}

bool capture_screen_to_data_file(std::string_view name) {
  Files& f = files();
  const std::optional<std::string> path = f.data_path(name);
  if (!path) return false;
  // An older picture must never pass for this capture.
  if (!f.remove(name)) return false;
  // Checked after the removal, so even without a saver no stale picture stays under this name.
  if (!saver()) {
    log_error(TAG, "no screen to capture");
    return false;
  }
  if (!f.ensure_data_dir() || !saver()(*path)) {
    log_error(TAG, "the screen could not be saved to " + std::string(name));
    f.remove(name);
    return false;
  }
  return true;
}

}  // namespace engine
