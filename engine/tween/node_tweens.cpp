#include "engine/tween/node_tweens.h"

#include "engine/log/log.h"

namespace engine {
namespace {
// The node may die before the tween notices; the runner checks the handle before every step,
// so the lambdas below only ever run on a live node.
Handle<Node> h(Node* n) { return Handle<Node>(n); }
}  // namespace

Tween tween_move(Node* node, Vec3 to, float duration) {
  if (!node) return {};
  auto hn = h(node);
  return tween_vec3(node, [hn] { return hn->transform().position(); },
                    [hn](Vec3 v) { hn->transform().set_position(v); }, to, duration);
}

Tween tween_move_local(Node* node, Vec3 to, float duration) {
  if (!node) return {};
  auto hn = h(node);
  return tween_vec3(node, [hn] { return hn->transform().local_position(); },
                    [hn](Vec3 v) { hn->transform().set_local_position(v); }, to, duration);
}

Tween tween_scale(Node* node, Vec3 to, float duration) {
  if (!node) return {};
  auto hn = h(node);
  return tween_vec3(node, [hn] { return hn->transform().local_scale(); },
                    [hn](Vec3 v) { hn->transform().set_local_scale(v); }, to, duration);
}

Tween tween_scale(Node* node, float to, float duration) { return tween_scale(node, Vec3{to, to, to}, duration); }

Tween tween_rotation(Node* node, float to, float duration) {
  if (!node) return {};
  auto hn = h(node);
  return tween_float(node, [hn] { return hn->transform().local_rotation(); },
                     [hn](float v) { hn->transform().set_local_rotation(v); }, to, duration);
}

Tween tween_anchor_pos(Node* node, Vec2 to, float duration) {
  if (!node || !node->rect_transform()) {
    log_warning("tween", "tween_anchor_pos: the node has no layout rectangle");
    return {};
  }
  auto hn = h(node);
  return tween_vec2(node, [hn] { return hn->rect_transform()->anchored_position; },
                    [hn](Vec2 v) { hn->rect_transform()->anchored_position = v; }, to, duration);
}

Tween tween_size(Node* node, Vec2 to, float duration) {
  if (!node || !node->rect_transform()) {
    log_warning("tween", "tween_size: the node has no layout rectangle");
    return {};
  }
  auto hn = h(node);
  return tween_vec2(node, [hn] { return hn->rect_transform()->size_delta; },
                    [hn](Vec2 v) { hn->rect_transform()->size_delta = v; }, to, duration);
}

WaitAwaiter wait_tween(Tween tween) {
  return wait_until([tween] { return !tween.is_active(); });
}

}  // namespace engine
