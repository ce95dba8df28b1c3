#pragma once
// A rotation shake: the node's rotation about z swings back and forth around where it was when
// the shake began, `vibrato` swings a second, up to `strength` degrees, each swing's size drawn
// from the engine's random source within `randomness` (0: every swing full, 180: any size down
// to none). With fade_out the swings shrink towards the end. It ends where it began. The tween's
// target is the node: it dies with the node.
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace engine {

Tween tween_shake_rotation(Node* node, float duration, float strength, int vibrato = 10, float randomness = 90,
                           bool fade_out = true);

}  // namespace engine
