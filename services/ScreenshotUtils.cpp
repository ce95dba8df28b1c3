/*
 * Turns the screen into a PNG and passes it to the device's share function. CaptureAndShare drives
 * the rest: CaptureRegionToFile writes the picture, and ShareImage runs only if that succeeded.
 * Files are written by a name relative to the data folder, while sharing gets the full path.
 */
#include "services/ScreenshotUtils.h"

#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/render/rgba_image.h"
#include "engine/services/app_services.h"
#include "engine/services/share.h"
#include "services/AndroidShareBridge.h"

namespace {
constexpr const char* TAG = "ScreenshotUtils";
}

std::string ScreenshotUtils::GetSaveFolder() { return engine::files().data_dir(); }

std::optional<engine::RgbaImage> ScreenshotUtils::CaptureRegion(std::optional<engine::PixelRegion> rect) {
  return engine::capture_screen(rect);
}

bool ScreenshotUtils::SaveTextureAsPng(const engine::RgbaImage& picture, const std::string& fileName) {
  const std::string name = fileName.empty() ? "image" : fileName;
  const auto png = engine::encode_png(picture);
  if (!png || !engine::files().write_bytes(name, *png)) {
    engine::log_error(TAG, "the picture could not be written to " + name);
    return false;
  }
  return true;
}

bool ScreenshotUtils::CaptureRegionToFile(std::optional<engine::PixelRegion> rect, const std::string& fileName) {
  const std::string name = fileName.empty() ? "image" : fileName;
  // The whole screen goes from the engine straight to the file; the steps below serve only a
  // region.
  if (!rect) return engine::capture_screen_to_data_file(name);
  // An older picture must never pass for this capture.
  if (!engine::files().remove(name)) return false;
  const std::optional<engine::RgbaImage> cut = CaptureRegion(rect);
  // With no cut, nothing is encoded or written, and the old file is already gone.
  return cut && SaveTextureAsPng(*cut, name);
}

void ScreenshotUtils::ShareImage(const std::string& text, const std::string& imagePath) {
  if (engine::app_services().is_mobile()) {
    AndroidShareBridge::ShareTextAndImage(text, imagePath);
    return;
  }
  if (!engine::share_service().share(text, imagePath)) engine::log_error(TAG, "the device could not start sharing");
}

// Both parameters are taken by value because the routine still uses them after its waits, when a
// caller's temporaries no longer exist.
engine::Routine ScreenshotUtils::CaptureAndShare(std::string text, std::optional<engine::PixelRegion> rect) {
  // Everything of this frame is drawn by the time the next one starts.
  co_await engine::end_of_frame();
  const bool written = CaptureRegionToFile(rect, FILE_NAME);
  co_await engine::end_of_frame();
  if (!written) {
    engine::log_error(TAG, "the screenshot was not written; nothing is shared");
    co_return;
  }
  ShareImage(text, GetSaveFolder() + "/" + FILE_NAME);
}
