#pragma once
// ParticleBurst: a one-shot spray of small coloured squares from its node (touch effects).
//
// FOR THE RENDERER: build_draw_list() emits each live particle as a plain-colour DrawQuad. The
// particles are plain data here too: particles() for anything else that wants them.
//
// Each emit() throws `count` particles in random directions at `speed`, each with a colour
// picked between colour_a and colour_b (drawn from the engine's random source); they fade out over `lifetime` (scaled
// game time). Positions are offsets from the node, so a burst follows its node. On a world node the units are world
// units; on a node under a Canvas they are canvas units. World bursts draw among sprites with their sorting layer and
// order; canvas bursts draw at their place in the hierarchy.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class ParticleBurst : public Component {
 public:
  struct Particle {
    Vec2 offset;    ///< from the node's position (world) or pivot (canvas)
    Vec2 velocity;  ///< units per second
    Color color;    ///< alpha already faded by age
    Color base_color;
    float age = 0;
  };

  int count = 12;
  float lifetime = 0.5f;  ///< seconds each particle lives
  float speed = 2;        ///< units per second
  float size = 0.1f;      ///< edge of each square, units
  Color colour_a = Color::white();
  Color colour_b = Color::white();
  bool emit_on_enable = true;  ///< bursts on the first update after each enable (fields set after add count)
  int sorting_layer = 0;
  int sorting_order = 0;

  // Adds a new burst (running particles go on).
  void emit();
  void clear() { particles_.clear(); }
  bool is_playing() const { return !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void on_enable() override;
  void on_update() override;

 private:
  std::vector<Particle> particles_;
  bool emit_pending_ = false;
};

}  // namespace engine
