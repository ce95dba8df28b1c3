#include "engine/render/particle_burst.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/time/random.h"

namespace engine {

void ParticleBurst::emit() {
  if (count <= 0 || lifetime <= 0) return;
  Random& random = engine::random();
  for (int i = 0; i < count; ++i) {
    const float angle = random.float_in_range(0, 2 * std::numbers::pi_v<float>);
    Particle p;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.base_color = lerp(colour_a, colour_b, random.float_in_range(0, 1));
    p.color = p.base_color;
    particles_.push_back(p);
  }
}

// The burst waits for the first update: a template sets count, colours and speed right after
// add_component, and on_enable has already run by then.
void ParticleBurst::on_enable() { emit_pending_ = emit_on_enable; }

void ParticleBurst::on_update() {
  if (emit_pending_) {
    emit_pending_ = false;
    // Read now, not in on_enable: a builder that turns it off right after add_component means it.
    if (emit_on_enable) {
      emit();
      return;  // new particles start aging on the next frame, so the burst is seen at the node
    }
  }
  if (particles_.empty()) return;
  const float dt = game_clock().delta_time();
  for (Particle& p : particles_) {
    p.age += dt;
    p.offset = p.offset + p.velocity * dt;
    p.color = p.base_color;
    p.color.a = p.base_color.a * clamp01(1 - p.age / lifetime);
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

}  // namespace engine
