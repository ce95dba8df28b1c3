#pragma once
// Easing curves: map a normalised time t in [0, 1] to a progress value (0 at 0, 1 at 1).
namespace engine {

enum class Ease {
  LINEAR,
  IN_SINE,
  OUT_SINE,
  IN_OUT_SINE,
  IN_QUAD,
  OUT_QUAD,
  IN_OUT_QUAD,
  IN_CUBIC,
  OUT_CUBIC,
  IN_OUT_CUBIC,
  IN_BACK,
  OUT_BACK,
  IN_OUT_BACK,
  OUT_BOUNCE,
  OUT_ELASTIC,
};

namespace detail {
// The curves that call into the maths library, for t strictly inside (0, 1).
float apply_ease_curve(Ease ease, float t);
}  // namespace detail

// Inline because every tween calls it every frame: the polynomial curves cost a few
// multiplications, less than the call.
inline float apply_ease(Ease ease, float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::LINEAR:
      return t;
    case Ease::IN_QUAD:
      return t * t;
    case Ease::OUT_QUAD:
      return 1 - (1 - t) * (1 - t);
    case Ease::IN_CUBIC:
      return t * t * t;
    case Ease::IN_BACK:
      return c3 * t * t * t - c1 * t * t;
    default:
      return detail::apply_ease_curve(ease, t);
  }
}

}  // namespace engine
