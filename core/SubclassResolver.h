#pragma once
// SubclassResolver: makes one object of every concrete class that derives from T, among the
// classes described to Reflection, in the order they were described. T itself and abstract
// classes are never made. Only classes that have described themselves before the call are seen.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Reflection.h"
#include "engine/log/log.h"

class SubclassResolver {
 public:
  // One new object of each concrete subclass of T, made by its constructor taking exactly these
  // argument types. nullopt (logged, nothing kept) when a subclass has no such constructor or
  // its constructor throws.
  template <class T, class... Args>
  static std::optional<std::vector<std::unique_ptr<T>>> Resolve(const Args&... args);
};

template <class T, class... Args>
std::optional<std::vector<std::unique_ptr<T>>> SubclassResolver::Resolve(const Args&... args) {
  static_assert(std::has_virtual_destructor_v<T>, "the objects are owned as T: T needs a virtual destructor");
  using Constructor = std::function<void*(std::decay_t<Args>...)>;
  const TypeInfo& base = Reflection::type<T>();
  std::vector<std::unique_ptr<T>> made;
  // Index loop: a constructor may describe further classes, which the deque appends.
  const auto& all = Reflection::types();
  for (size_t i = 0; i < all.size(); ++i) {
    const TypeInfo& t = all[i];
    if (t.isAbstract || !t.derivesFrom(base)) continue;
    const Constructor* construct = nullptr;
    for (const std::any& c : t.constructors)
      if ((construct = std::any_cast<Constructor>(&c))) break;
    if (!construct) {
      engine::log_error("SubclassResolver", "Resolve<" + base.name + ">: " + t.fullName +
                                                " has no constructor taking these arguments; no object is made");
      return std::nullopt;
    }
    void* object = nullptr;
    try {
      object = (*construct)(args...);
    } catch (const std::exception& e) {
      engine::log_error("SubclassResolver", "Resolve<" + base.name + ">: the constructor of " + t.fullName +
                                                " failed: " + e.what() + "; no object is made");
      return std::nullopt;
    } catch (...) {
      engine::log_error("SubclassResolver",
                        "Resolve<" + base.name + ">: the constructor of " + t.fullName + " failed; no object is made");
      return std::nullopt;
    }
    // The new object is seen as its own class; walk it up to T one base at a time.
    for (const TypeInfo* at = &t; at != &base; at = at->parent) object = at->toParent(object);
    made.emplace_back(static_cast<T*>(object));
  }
  return made;
}
