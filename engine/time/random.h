#pragma once
// Random: the one pseudo-random source the game draws from. The engine owns one beside its
// clock, so a run started from the same seed with the same input plays out the same way (an
// app can offer a seed on its command line); nothing else keeps a generator of its own.
//
// The sequence for a seed is ours (splitmix64 into xoshiro256**, our own range reduction), so it
// is the same with every compiler and standard library. A new engine's source starts from
// DEFAULT_SEED, which keeps tests repeatable; the app reseeds it at start-up. Main thread only.
#include <cstdint>

namespace engine {

class Random {
 public:
  static constexpr uint64_t DEFAULT_SEED = 1;

  explicit Random(uint64_t seed = DEFAULT_SEED) { set_seed(seed); }

  /* SEED */
  // Restarts the sequence from `seed`; the same seed gives the same draws again.
  void set_seed(uint64_t seed);
  uint64_t seed() const { return seed_; }
  // A seed from the operating system's entropy source, for runs that were given none.
  static uint64_t entropy_seed();

  /* DRAWS */
  // A whole number from lo to hi, both included; lo when hi < lo.
  int int_in_range(int lo, int hi);
  // A number from lo up to but not including hi; lo when hi <= lo (or either is not finite).
  float float_in_range(float lo, float hi);

 private:
  uint64_t next();
  uint64_t seed_ = DEFAULT_SEED;
  uint64_t state_[4] = {};
};

// The running engine's source; with no engine running, a process-wide one (DEFAULT_SEED), so a
// draw made outside a frame still works.
Random& random();

}  // namespace engine
