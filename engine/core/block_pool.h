#pragma once
// BlockPool: storage for engine objects made by the thousand and walked every frame (scene
// nodes, components, routine frames). Objects of one size class sit side by side in a few large
// blocks, one pool per kind of object, so a frame pass over the components (or the nodes, or the
// frames) walks memory in order instead of hopping among everything else the heap holds, and a
// scene's end gives the blocks back in one go. Slots are cache-line aligned from their block, so
// an object of 64 bytes or less lies on one line.
//
// Sizes above the largest class, and every size in sanitized builds (so a use after the end is
// still caught), go to the global allocator. Main thread only, like the objects themselves.
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class BlockPool {
 public:
  void* allocate(std::size_t size);
  void release(void* object, std::size_t size) noexcept;
  std::size_t live() const { return live_; }  ///< objects handed out and not yet given back

  // The pools of the engine's kinds of objects. Never destroyed: an object freed during static
  // destruction still has its pool to go back to.
  static BlockPool& nodes();
  static BlockPool& components();
  static BlockPool& frames();

 private:
  static constexpr std::size_t kGrain = 32;      // size classes 32, 64, ... bytes
  static constexpr std::size_t kLargest = 1024;  // bigger objects are rare: the allocator's own
  static constexpr std::size_t kBlockBytes = 256 * 1024;
  static constexpr std::size_t kClasses = kLargest / kGrain;

  struct Free {
    Free* next;
  };
  struct SizeClass {
    Free* free = nullptr;
    std::vector<void*> blocks;
    char* fresh = nullptr;  // the unused tail of the newest block
    char* fresh_end = nullptr;
    std::size_t live = 0;
  };
  static std::size_t class_of(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

  std::array<SizeClass, kClasses> classes_;
  std::size_t live_ = 0;
};

}  // namespace engine
