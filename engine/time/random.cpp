#include "engine/time/random.h"

#include <cmath>
#include <random>

#include "engine/core/engine.h"

namespace engine {
namespace {

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::set_seed(uint64_t seed) {
  seed_ = seed;
  // splitmix64 spreads any seed (0 too) over the whole state, which must never be all zero.
  uint64_t x = seed;
  for (uint64_t& word : state_) word = splitmix64(x);
}

uint64_t Random::entropy_seed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(device());
}

uint64_t Random::next() {
  const uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

int Random::int_in_range(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  // Draws above the last whole multiple of span are thrown back, so every value is equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t draw = next();
  while (draw >= limit) draw = next();
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % span));
}

float Random::float_in_range(float lo, float hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return lo;
  // 24 bits: every value is a float in [0, 1) exactly.
  const float unit = static_cast<float>(next() >> 40) * 0x1.0p-24f;
  const float value = lo + (hi - lo) * unit;
  // Rounding can land on hi itself when the range is wide; hi stays out.
  return value < hi ? value : std::nextafter(hi, lo);
}

Random& random() {
  if (Engine* engine = Engine::current()) return engine->random();
  static Random outside;
  return outside;
}

}  // namespace engine
