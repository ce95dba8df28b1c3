/*
 * Trims the heap through glibc's malloc_trim, directly or as background work; without glibc a
 * release does nothing.
 */
#include "engine/core/memory.h"

#include <functional>

#include "engine/core/background_worker.h"
#include "engine/core/engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void release_free_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void release_free_memory_soon(std::size_t items) {
  // 9,999 items stop here; 10,000 go on to a release.
  if (items < LARGE_NEED_ITEMS) return;
  Engine* engine = Engine::current();
  if (!engine) {
    release_free_memory();
    return;
  }
  engine->background().run([]() -> std::function<void()> {
    release_free_memory();
    return {};
  });
}

}  // namespace engine
