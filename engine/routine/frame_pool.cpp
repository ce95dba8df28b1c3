#include "engine/routine/frame_pool.h"

#include <array>
#include <new>
#include <vector>

namespace engine::frame_pool {
namespace {

// Sanitized builds give every frame its own allocation, so a use after the end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 32;      // size classes 32, 64, ... bytes
constexpr std::size_t kLargest = 1024;  // bigger frames are rare: the allocator's own
constexpr std::size_t kBlockBytes = 256 * 1024;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeFrame {
  FreeFrame* next;
};

struct SizeClass {
  FreeFrame* free = nullptr;
  std::vector<void*> blocks;
  char* fresh = nullptr;  // the unused tail of the newest block
  char* fresh_end = nullptr;
  std::size_t live = 0;
};

struct Pool {
  std::array<SizeClass, kClasses> classes;
  std::size_t live = 0;
};

Pool& pool() {
  // Never destroyed: a routine ended during static destruction still has a pool to go back to.
  static Pool* p = new Pool;
  return *p;
}

std::size_t class_of(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* allocate(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) {
    void* p = ::operator new(size);
    ++pool().live;
    return p;
  }
  Pool& pl = pool();
  SizeClass& c = pl.classes[class_of(size)];
  const std::size_t slot = (class_of(size) + 1) * kGrain;
  void* out;
  if (c.free) {
    out = c.free;
    c.free = c.free->next;
  } else {
    if (c.fresh == c.fresh_end) {
      c.fresh = static_cast<char*>(::operator new(kBlockBytes));
      c.fresh_end = c.fresh + kBlockBytes / slot * slot;
      c.blocks.push_back(c.fresh);
    }
    out = c.fresh;
    c.fresh += slot;
  }
  ++c.live;
  ++pl.live;
  return out;
}

void release(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  Pool& pl = pool();
  --pl.live;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(frame);
    return;
  }
  SizeClass& c = pl.classes[class_of(size)];
  if (--c.live == 0) {
    // The last frame of this size is gone (a scene ended): give the blocks back but one, so a
    // routine started and ended again and again does not take a block and return it each time.
    for (std::size_t i = 1; i < c.blocks.size(); ++i) ::operator delete(c.blocks[i]);
    c.blocks.resize(1);
    const std::size_t slot = (class_of(size) + 1) * kGrain;
    c.free = nullptr;
    c.fresh = static_cast<char*>(c.blocks[0]);
    c.fresh_end = c.fresh + kBlockBytes / slot * slot;
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = c.free;
  c.free = f;
}

std::size_t live_frames() { return pool().live; }

}  // namespace engine::frame_pool
