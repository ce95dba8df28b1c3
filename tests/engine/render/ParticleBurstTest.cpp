/*
 * Checks when a particle burst fires and that its randomness can be repeated. MakeBurst builds a
 * burst of ten particles inside whichever engine is alive, so an engine must be created first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/node.h"

namespace {

engine::ParticleBurst* MakeBurst(bool emitOnEnable) {
  auto* burst = engine::create_node("Burst")->add_component<engine::ParticleBurst>();
  // As a builder does it: the fields come right after add_component, after on_enable has run.
  burst->emit_on_enable = emitOnEnable;
  burst->count = 10;
  return burst;
}

TEST(ParticleBurstTest, ABurstBurstsOnceOnItsFirstUpdateUnlessTurnedOffAfterItWasAdded) {
  engine::Engine eng;
  engine::ParticleBurst* on = MakeBurst(true);
  engine::ParticleBurst* off = MakeBurst(false);
  eng.step_frames(1);
  EXPECT_EQ(on->particles().size(), 10u);
  EXPECT_TRUE(off->particles().empty()) << "emit_on_enable set to false after add_component";
  off->emit();  // a touch effect bursts when asked, and only then
  eng.step_frames(1);
  EXPECT_EQ(off->particles().size(), 10u);
  // Still ten after a second update: the automatic burst isn't repeated.
  EXPECT_EQ(on->particles().size(), 10u);
}

// Each call of the lambda creates its own engine and seeds it before emitting, so both runs draw
// the same random numbers. The velocities are compared exactly, with no tolerance.
TEST(ParticleBurstTest, OneSeedThrowsTheSameBurst) {
  auto directions = [] {
    engine::Engine eng;
    eng.random().set_seed(42);
    engine::ParticleBurst* burst = MakeBurst(false);
    burst->emit();
    std::vector<float> out;
    for (const auto& p : burst->particles()) out.push_back(p.velocity.x);
    return out;
  };
  const std::vector<float> first = directions();
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first, directions());
}

}  // namespace
