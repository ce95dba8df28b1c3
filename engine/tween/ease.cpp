/*
 * Works out the easing curves that apply_ease does not compute inline. The switch picks one
 * formula for a t strictly between 0 and 1; apply_ease has already answered both ends.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Four parabolas of equal steepness that meet at 1, since n / (d * d) is 1. At t = 2 / d the
// second arc gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
float out_bounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

namespace detail {
float apply_ease_curve(Ease ease, float t) {
  constexpr float pi = std::numbers::pi_v<float>;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (ease) {
    case Ease::IN_SINE:
      return 1 - std::cos(t * pi / 2);
    case Ease::OUT_SINE:
      return std::sin(t * pi / 2);
    case Ease::IN_OUT_SINE:
      return -(std::cos(pi * t) - 1) / 2;
    case Ease::IN_OUT_QUAD:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::OUT_CUBIC:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::IN_OUT_CUBIC:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::OUT_BACK:
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::IN_OUT_BACK:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::OUT_BOUNCE:
      return out_bounce(t);
    case Ease::OUT_ELASTIC:
      // The formula gives about 1.0005 at t = 1, so the exact end comes from apply_ease.
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
    default:
      return t;  // the inline curves never come here; an unknown value is linear
  }
}
}  // namespace detail

}  // namespace engine
