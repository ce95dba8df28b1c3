/*
 * Keeps on_enable and on_disable calls in step with the enabled flag and the node's active state.
 * Both set_enabled and a change in the node's activity lead to refresh_enabled, which compares the
 * wanted state with enable_called_. Storage comes from BlockPool::components(), and type_name
 * reads the dynamic type through RTTI.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/block_pool.h"
#include "engine/scene/node.h"

namespace engine {

void* Component::operator new(std::size_t size) { return BlockPool::components().allocate(size); }

// The destructor is virtual, so size is that of the most derived class, the same that operator new
// received.
void Component::operator delete(void* component, std::size_t size) noexcept {
  BlockPool::components().release(component, size);
}

Transform& Component::transform() const { return node_->transform(); }

std::string Component::type_name() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Drop namespaces but keep template arguments whole: "a::B<c::D>" -> "B<c::D>".
  size_t cut = 0;
  int depth = 0;
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}

bool Component::can_run_routines() const { return is_alive() && enabled_ && node_->active_in_hierarchy(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refresh_enabled();
}

void Component::refresh_enabled() {
  if (!is_alive()) return;  // the destroy pass runs on_disable for dying components
  const bool want = enabled_ && node_->active_in_hierarchy();
  if (want && !enable_called_) {
    enable_called_ = true;
    on_enable();
  } else if (!want) {
    // Routines stop here even when on_enable has not run yet (one started inside on_create).
    const bool was_enabled = enable_called_;
    // Cleared before the calls below: if on_disable leads back here, was_enabled is false and
    // on_disable does not run a second time.
    enable_called_ = false;
    stop_all_routines();
    if (was_enabled) on_disable();
  }
}

}  // namespace engine
