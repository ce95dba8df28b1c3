#include "engine/core/block_pool.h"

#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::align_val_t kBlockAlign{64};

}  // namespace

void* BlockPool::allocate(std::size_t size) {
  ++live_;
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  SizeClass& c = classes_[class_of(size)];
  const std::size_t slot = (class_of(size) + 1) * kGrain;
  void* out;
  if (c.free) {
    out = c.free;
    c.free = c.free->next;
  } else {
    if (c.fresh == c.fresh_end) {
      c.fresh = static_cast<char*>(::operator new(kBlockBytes, kBlockAlign));
      c.fresh_end = c.fresh + kBlockBytes / slot * slot;
      c.blocks.push_back(c.fresh);
    }
    out = c.fresh;
    c.fresh += slot;
  }
  ++c.live;
  return out;
}

void BlockPool::release(void* object, std::size_t size) noexcept {
  if (!object) return;
  --live_;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(object);
    return;
  }
  SizeClass& c = classes_[class_of(size)];
  if (--c.live == 0) {
    // The last object of this size is gone (a scene ended): give the blocks back but one, so an
    // object made and freed again and again does not take a block and return it each time.
    for (std::size_t i = 1; i < c.blocks.size(); ++i) ::operator delete(c.blocks[i], kBlockAlign);
    c.blocks.resize(1);
    const std::size_t slot = (class_of(size) + 1) * kGrain;
    c.free = nullptr;
    c.fresh = static_cast<char*>(c.blocks[0]);
    c.fresh_end = c.fresh + kBlockBytes / slot * slot;
    return;
  }
  auto* f = static_cast<Free*>(object);
  f->next = c.free;
  c.free = f;
}

BlockPool& BlockPool::nodes() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}

BlockPool& BlockPool::components() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}

BlockPool& BlockPool::frames() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}

}  // namespace engine
