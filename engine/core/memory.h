#pragma once
// Handing freed memory back to the system.
//
// The allocator keeps what a program frees for its next allocations, so after a large passing
// need (a catalogue of a hundred thousand songs read and stored) the process stays as large as
// it was at its largest. Calling this once such a need has passed lets the system have the
// unused pages back. It takes a few milliseconds on a large heap: call it from the background
// worker, not in a frame. Thread-safe.
#include <cstddef>

namespace engine {

void release_free_memory();
// The same on the running engine's background worker, after what is queued there (at once when
// no engine runs: tests, tools), once a need of `items` items has passed; nothing for a need
// smaller than LARGE_NEED_ITEMS, whose memory the allocator is better left to use again (the
// release holds the allocator a few milliseconds, the game's frames with it). Main thread only.
constexpr std::size_t LARGE_NEED_ITEMS = 10000;
void release_free_memory_soon(std::size_t items);

}  // namespace engine
