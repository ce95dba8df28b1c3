/*
 * Turns requests to move, scale, rotate or resize a node into plain tweens on the current runner.
 * Each property has a constant table of two functions, one reading the start value from the node
 * and one writing a blended value back. The factories pack the goal into a TweenValue and pass it
 * with the table through make; the runner then calls the table as the tween plays.
 */
#include "engine/tween/node_tweens.h"

#include "engine/log/log.h"
#include "engine/tween/tween_runner.h"

namespace engine {
namespace {
// Each kind reads and writes the node directly; the runner calls these only while the node lives.
Node& node_of(Object* target) { return *static_cast<Node*>(target); }

// Slots beyond the value's own size are filled with 0; the table that packs a value must blend
// with the matching size.
TweenValue pack(Vec3 v) { return TweenValue{{v.x, v.y, v.z, 0}}; }
TweenValue pack(Vec2 v) { return TweenValue{{v.x, v.y, 0, 0}}; }
TweenValue pack(float v) { return TweenValue{{v, 0, 0, 0}}; }
Vec3 mix3(const TweenValue& a, const TweenValue& b, float p) {
  return Vec3{a.v[0] + (b.v[0] - a.v[0]) * p, a.v[1] + (b.v[1] - a.v[1]) * p, a.v[2] + (b.v[2] - a.v[2]) * p};
}
Vec2 mix2(const TweenValue& a, const TweenValue& b, float p) {
  return Vec2{a.v[0] + (b.v[0] - a.v[0]) * p, a.v[1] + (b.v[1] - a.v[1]) * p};
}

// The runner keeps a pointer to the table, so a table must outlive its tweens. The start is read
// once, after the delay, so a move later in a sequence sets off from where the node is by then.
const TweenOps kMove{[](Object* t, TweenValue& from) { from = pack(node_of(t).transform().position()); },
                     [](Object* t, const TweenValue& a, const TweenValue& b, float p) {
                       node_of(t).transform().set_position(mix3(a, b, p));
                     }};
const TweenOps kMoveLocal{[](Object* t, TweenValue& from) { from = pack(node_of(t).transform().local_position()); },
                          [](Object* t, const TweenValue& a, const TweenValue& b, float p) {
                            node_of(t).transform().set_local_position(mix3(a, b, p));
                          }};
const TweenOps kScale{[](Object* t, TweenValue& from) { from = pack(node_of(t).transform().local_scale()); },
                      [](Object* t, const TweenValue& a, const TweenValue& b, float p) {
                        node_of(t).transform().set_local_scale(mix3(a, b, p));
                      }};
const TweenOps kRotation{[](Object* t, TweenValue& from) { from = pack(node_of(t).transform().local_rotation()); },
                         [](Object* t, const TweenValue& a, const TweenValue& b, float p) {
                           // Blends the plain numbers and does not look for the shorter way round:
                           // 350 to 10 runs down through 180.
                           node_of(t).transform().set_local_rotation(a.v[0] + (b.v[0] - a.v[0]) * p);
                         }};
// A node keeps its layout rectangle once it has one, but look it up each time all the same.
const TweenOps kAnchorPos{[](Object* t, TweenValue& from) {
                            if (auto* r = node_of(t).rect_transform()) from = pack(r->anchored_position);
                          },
                          [](Object* t, const TweenValue& a, const TweenValue& b, float p) {
                            if (auto* r = node_of(t).rect_transform()) r->anchored_position = mix2(a, b, p);
                          }};
const TweenOps kSize{[](Object* t, TweenValue& from) {
                       if (auto* r = node_of(t).rect_transform()) from = pack(r->size_delta);
                     },
                     [](Object* t, const TweenValue& a, const TweenValue& b, float p) {
                       if (auto* r = node_of(t).rect_transform()) r->size_delta = mix2(a, b, p);
                     }};

// A null node gives an inactive tween without a log entry; a missing runner is logged as an error.
Tween make(Node* node, const TweenOps& ops, TweenValue to, float duration) {
  if (!node) return {};
  TweenRunner* r = TweenRunner::current();
  if (!r) {
    log_error("tween", "no engine is running; the tween is ignored");
    return {};
  }
  return r->add_plain(node, ops, to, duration);
}

// Runs before make, so here a null node is logged too.
bool has_rect(Node* node, const char* what) {
  if (node && node->rect_transform()) return true;
  log_warning("tween", std::string(what) + ": the node has no layout rectangle");
  return false;
}
}  // namespace

Tween tween_move(Node* node, Vec3 to, float duration) { return make(node, kMove, pack(to), duration); }
Tween tween_move_local(Node* node, Vec3 to, float duration) { return make(node, kMoveLocal, pack(to), duration); }
Tween tween_scale(Node* node, Vec3 to, float duration) { return make(node, kScale, pack(to), duration); }
Tween tween_scale(Node* node, float to, float duration) { return tween_scale(node, Vec3{to, to, to}, duration); }
Tween tween_rotation(Node* node, float to, float duration) { return make(node, kRotation, pack(to), duration); }

Tween tween_anchor_pos(Node* node, Vec2 to, float duration) {
  if (!has_rect(node, "tween_anchor_pos")) return {};
  return make(node, kAnchorPos, pack(to), duration);
}

Tween tween_size(Node* node, Vec2 to, float duration) {
  if (!has_rect(node, "tween_size")) return {};
  return make(node, kSize, pack(to), duration);
}

// The lambda holds its own copy of the handle, so the caller's may go away. Killing the tween ends
// the wait as well, while an endless loop keeps it waiting until then.
WaitAwaiter wait_tween(Tween tween) {
  return wait_until([tween] { return !tween.is_active(); });
}

}  // namespace engine
