/*
 * Passes frame storage and the count of live frames straight to the pool behind
 * BlockPool::frames(), keeping no state here.
 */
#include "engine/routine/frame_pool.h"

#include "engine/core/block_pool.h"

namespace engine::frame_pool {

void* allocate(std::size_t size) { return BlockPool::frames().allocate(size); }

void release(void* frame, std::size_t size) noexcept { BlockPool::frames().release(frame, size); }

std::size_t live_frames() { return BlockPool::frames().live(); }

}  // namespace engine::frame_pool
