#pragma once
// Storage for routine frames. A scene holds routines by the hundred and ends them all at once;
// frames of one size sit side by side in a few large blocks, so a frame pass walks memory in
// order and ending a scene gives the blocks back in one go instead of freeing each frame among
// the scene's other objects. Main thread only, like the routines themselves.
#include <cstddef>

namespace engine::frame_pool {

void* allocate(std::size_t size);
void release(void* frame, std::size_t size) noexcept;

// Frames handed out and not yet given back (tests).
std::size_t live_frames();

}  // namespace engine::frame_pool
