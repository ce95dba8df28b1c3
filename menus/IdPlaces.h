#pragma once
// IdPlaces: where each id of a list is first found, for lists of a hundred thousand songs. An
// open-addressed table of places in the list (4 bytes a slot, at most half full), where a table
// of nodes would take tens of bytes a song and a cache miss per look-up. The list itself holds
// the ids: every call is given `idAt(place)`, the id at a place of the list the table was made for.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class IdPlaces {
 public:
  // Room for `places` places without growing.
  void Reserve(size_t places) {
    size_t size = 16;
    while (size < places * 2) size *= 2;
    slots_.assign(size, 0);
    count_ = 0;
  }
  // Notes `place` for its id, unless the id is noted for an earlier place; true when noted.
  template <class IdAt>
  bool Add(const IdAt& idAt, uint32_t place) {
    if ((count_ + 1) * 2 > slots_.size()) {
      // Grown (only for more places than reserved) by noting every place again.
      const std::vector<uint32_t> old = std::move(slots_);
      Reserve(old.size() + 16);
      for (const uint32_t slot : old)
        if (slot != 0) Insert(idAt, slot - 1);
    }
    return Insert(idAt, place);
  }
  // The place noted for id, -1 when none.
  template <class IdAt>
  int Find(const IdAt& idAt, std::string_view id) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t at = std::hash<std::string_view>{}(id)&mask;; at = (at + 1) & mask) {
      if (slots_[at] == 0) return -1;
      if (idAt(slots_[at] - 1) == id) return static_cast<int>(slots_[at] - 1);
    }
  }

 private:
  template <class IdAt>
  bool Insert(const IdAt& idAt, uint32_t place) {
    const std::string_view id = idAt(place);
    const size_t mask = slots_.size() - 1;
    for (size_t at = std::hash<std::string_view>{}(id)&mask;; at = (at + 1) & mask) {
      if (slots_[at] == 0) {
        slots_[at] = place + 1;
        ++count_;
        return true;
      }
      if (idAt(slots_[at] - 1) == id) return false;
    }
  }

  std::vector<uint32_t> slots_;  ///< place + 1; 0 is empty
  size_t count_ = 0;
};
