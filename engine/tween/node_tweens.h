#pragma once
// Tweens of scene-node placement. Each tween's target is the node: it dies with the node.
#include "engine/routine/routine.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace engine {

Tween tween_move(Node* node, Vec3 world_to, float duration);  ///< world position
Tween tween_move_local(Node* node, Vec3 local_to, float duration);
Tween tween_scale(Node* node, Vec3 to, float duration);
Tween tween_scale(Node* node, float uniform_to, float duration);
Tween tween_rotation(Node* node, float degrees_to, float duration);
// Layout rectangles; a node without one gets a logged warning and an inactive tween.
Tween tween_anchor_pos(Node* node, Vec2 to, float duration);
Tween tween_size(Node* node, Vec2 to, float duration);

// co_await wait_tween(t): resumes on the first frame after the tween is no longer active.
WaitAwaiter wait_tween(Tween tween);

}  // namespace engine
