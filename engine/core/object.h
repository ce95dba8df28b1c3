#pragma once
// Object identity and weak handles.
//
// Every engine object (scene node, component) registers a slot in the object table. A Handle
// keeps the slot and its generation, never a raw pointer: it resolves to the object while the
// object lives and to none from the moment destruction is requested. Anything that can outlive a
// frame (routines, tweens, callbacks, class-level instances) holds a Handle and checks it on use.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
  uint32_t slot = 0;  ///< 0 is never used, so a default id resolves to none
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // False from the moment destruction is requested (the memory lives until the end of the frame).
  bool is_alive() const { return alive_; }

 protected:
  // Takes the object out of the table so every handle reads none; the owner frees it later.
  void mark_dead();

 private:
  ObjectId id_;
  bool alive_ = true;
};

namespace object_table {
namespace detail {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The table's storage, published for the inline resolve below (handles resolve every frame, so
// the lookup is two loads and a compare rather than a call). Main thread only.
extern const Slot* g_slots;
extern size_t g_slot_count;
}  // namespace detail

// The live object behind an id, or nullptr.
inline Object* resolve(ObjectId id) {
  if (id.slot == 0 || id.slot >= detail::g_slot_count) return nullptr;
  const detail::Slot& s = detail::g_slots[id.slot];
  return s.generation == id.generation ? s.object : nullptr;
}
// Number of live objects (tests and benchmarks).
size_t live_count();
}  // namespace object_table

// A weak reference. Reads as none when never set or when its object is gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) {
    if (object && object->is_alive()) id_ = object->id();
  }

  // The object, or nullptr. Valid until the object's destruction is requested.
  T* get() const { return static_cast<T*>(object_table::resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool is_none() const { return get() == nullptr; }
  void reset() { id_ = {}; }
  ObjectId id() const { return id_; }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  ObjectId id_;
};

}  // namespace engine
