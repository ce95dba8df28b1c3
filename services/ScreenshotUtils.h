#pragma once
// ScreenshotUtils: captures the screen (or a region of it) into "Tapfall.png" in the data folder
// and hands the file and a message to the device's share function: on a phone or tablet Android's
// share chooser; on the desktop the share is logged and recorded by the platform's stand-in.
//
// A capture that failed shares nothing: the old file is removed before each capture, so only a
// picture written by this run is ever offered. A region is clipped to the screen.
#include <optional>
#include <string>

#include "engine/platform/screen_capture.h"
#include "engine/routine/routine.h"

class ScreenshotUtils {
 public:
  static constexpr const char* FILE_NAME = "Tapfall.png";

  // Waits for the end of the frame, captures, waits one more frame, then shares (see above).
  static engine::Routine CaptureAndShare(std::string text, std::optional<engine::PixelRegion> rect = std::nullopt);
  // The data folder.
  static std::string GetSaveFolder();
  // The pixels of `rect` (the whole screen when absent), clipped to the screen; nothing (logged)
  // when the screen cannot be captured or the region has no pixel on it.
  static std::optional<engine::RgbaImage> CaptureRegion(std::optional<engine::PixelRegion> rect);
  // Writes `picture` as PNG to `fileName` in the data folder ("image" when the name is empty),
  // replacing an older file; false (logged) when nothing was written.
  static bool SaveTextureAsPng(const engine::RgbaImage& picture, const std::string& fileName);
  // Captures `rect` (the whole screen when absent) into `fileName`; false when nothing was written.
  static bool CaptureRegionToFile(std::optional<engine::PixelRegion> rect, const std::string& fileName);
  // Hands `text` and the picture to the share function: Android's share chooser on a phone or
  // tablet (AndroidShareBridge), the desktop's stand-in elsewhere.
  static void ShareImage(const std::string& text, const std::string& imagePath);
};
