#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace object_table::detail {
const Slot* g_slots = nullptr;
size_t g_slot_count = 0;
}  // namespace object_table::detail

namespace {

using object_table::detail::Slot;

// Main thread only, like every object operation.
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<uint32_t> free_slots;
  size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  auto& t = table();
  uint32_t slot;
  if (!t.free_slots.empty()) {
    slot = t.free_slots.back();
    t.free_slots.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    // Freeing objects must not allocate: see the routine scheduler's slots.
    t.free_slots.reserve(t.slots.capacity());
    object_table::detail::g_slots = t.slots.data();
    object_table::detail::g_slot_count = t.slots.size();
  }
  t.slots[slot].object = this;
  id_ = ObjectId{slot, t.slots[slot].generation};
  ++t.live;
}

Object::~Object() { mark_dead(); }

void Object::mark_dead() {
  if (!alive_) return;
  alive_ = false;
  auto& t = table();
  auto& s = t.slots[id_.slot];
  s.object = nullptr;
  ++s.generation;  // every handle to the old generation now reads none
  t.free_slots.push_back(id_.slot);
  --t.live;
}

namespace object_table {

size_t live_count() { return table().live; }

}  // namespace object_table
}  // namespace engine
