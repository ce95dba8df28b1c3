#pragma once
// CollectionUtils: small list helpers shared by the user-interface framework. Random draws come
// from the engine's one random source unless the caller hands in another Random.
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/time/random.h"

namespace CollectionUtils {

// True when `list` is absent or holds nothing.
template <class List>
bool IsNullOrEmpty(const List* list) {
  return !list || list->empty();
}

// A uniformly drawn element of `source`; an empty source throws std::out_of_range.
template <class Seq>
const auto& RandomElement(const Seq& source, engine::Random* random = nullptr) {
  const auto n = std::distance(std::begin(source), std::end(source));
  if (n <= 0) throw std::out_of_range("RandomElement of an empty sequence");
  engine::Random& r = random ? *random : engine::random();
  auto it = std::begin(source);
  std::advance(it, r.int_in_range(0, static_cast<int>(n) - 1));
  return *it;
}

// Reorders `list` in place from its end: n - 1 draws for n elements, none for 0 or 1.
template <class T>
void Shuffle(std::vector<T>& list, engine::Random* random = nullptr) {
  engine::Random& r = random ? *random : engine::random();
  size_t n = list.size();
  while (n > 1) {
    const size_t k = static_cast<size_t>(r.int_in_range(0, static_cast<int>(n) - 1));
    --n;
    std::swap(list[k], list[n]);
  }
}

}  // namespace CollectionUtils
