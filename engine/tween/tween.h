#pragma once
// Tweens: move a property from its value at start to a target value over a duration.
//
// A Tween is a small handle; keep it as long as you like, it reads inactive once the tween has
// finished or been killed. A tween with a target dies quietly (no on_complete) when the target is
// destroyed. Tweens made during a frame are first stepped on the next frame. Setters chain:
//   tween_scale(node, 1.2f, 0.1f).set_ease(Ease::OUT_QUAD).set_loops(2, LoopType::YOYO);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenRunner;

enum class LoopType { RESTART, YOYO };

class Tween {
 public:
  Tween() = default;

  /* SETUP (chainable; takes effect whether or not the tween has started) */
  Tween& set_ease(Ease ease);
  Tween& set_delay(float seconds);
  // count -1 loops forever; a YOYO loop runs back to the start every second pass.
  Tween& set_loops(int count, LoopType type = LoopType::RESTART);
  Tween& set_id(std::string id);
  Tween& set_unscaled(bool unscaled = true);  ///< real time instead of scaled game time
  Tween& on_complete(std::function<void()> fn);

  /* CONTROL */
  bool is_active() const;  ///< not yet finished, completed or killed
  // Removes the tween; with complete, first jumps to the end and runs on_complete.
  void kill(bool complete = false);
  void complete() { kill(true); }
  float duration() const;  ///< one loop, without the delay

  uint64_t id() const { return id_; }
  explicit operator bool() const { return is_active(); }

 private:
  friend class TweenRunner;
  friend class Sequence;
  Tween(TweenRunner* runner, uint64_t id) : runner_(runner), id_(id) {}
  TweenRunner* runner_ = nullptr;
  uint64_t id_ = 0;
};

// A chain of tweens and pauses played one after another. Appended tweens belong to the
// sequence from then on: their own timing starts when the sequence reaches them.
class Sequence {
 public:
  Sequence() = default;
  Sequence& append(Tween tween);
  Sequence& append_interval(float seconds);
  Sequence& append_callback(std::function<void()> fn);
  Tween& tween() { return tween_; }  ///< the sequence as a tween (ease is ignored)
  operator Tween() const { return tween_; }

 private:
  friend class TweenRunner;
  explicit Sequence(Tween t) : tween_(t) {}
  Tween tween_;
};

/* FACTORIES (on the running engine's tween runner) */
// Animates a float from its value at start (read with get) to `to`. `target` may be nullptr.
Tween tween_float(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration);
Tween tween_vec2(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                 float duration);
Tween tween_vec3(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                 float duration);
Tween tween_color(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                  float duration);
// A plain value from `from` to `to`, handed to `set` each step.
Tween tween_value(const Object* target, float from, float to, float duration, std::function<void(float)> set);
Sequence make_sequence(const Object* target = nullptr);

/* CONTROL BY TAG OR TARGET (top-level tweens and sequences) */
int kill_tweens_by_id(std::string_view id, bool complete = false);
int kill_tweens_of(const Object* target, bool complete = false);
bool is_tweening(const Object* target);
bool is_tweening_id(std::string_view id);

}  // namespace engine
