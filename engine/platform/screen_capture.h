#pragma once
// Screen capture into a PNG file of the data folder, for sharing a picture of the game.
//
// The app installs how a frame is saved (its presenter's screenshot); without one, nothing can
// be captured. A region (in screen pixels, x and y of its lower-left corner) is clipped to the
// screen first; a region with nothing on screen captures nothing. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/rgba_image.h"

namespace engine {

struct PixelRegion {
  float x = 0, y = 0, width = 0, height = 0;  ///< lower-left corner and size, in screen pixels
};

// Whole pixels of `region` inside a screen of `screen_width` x `screen_height`, or nothing when
// no pixel of it is on screen.
struct ClippedRegion {
  int x = 0, y = 0, width = 0, height = 0;  ///< lower-left origin
};
std::optional<ClippedRegion> clip_to_screen(const PixelRegion& region, int screen_width, int screen_height);

// Installs the frame saver: draws the current frame and writes it as PNG to a full path.
void set_frame_saver(std::function<bool(const std::string& path)> save);

// The current frame, or the region of it, as pixels (rows top first); nothing (logged) when the
// frame cannot be captured or the region has no pixel on the screen. The frame passes through a
// scratch file of the data folder, removed again.
std::optional<RgbaImage> capture_screen(std::optional<PixelRegion> region = std::nullopt);

// Saves the current frame as `name` in the data folder, replacing an older file; false (logged)
// when nothing could be captured or written, and then no file of that name is left behind.
bool capture_screen_to_data_file(std::string_view name);

}  // namespace engine
