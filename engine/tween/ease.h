#pragma once
// Easing curves: map a normalised time t in [0, 1] to a progress value (0 at 0, 1 at 1).
namespace engine {

enum class Ease {
  LINEAR,
  IN_SINE, OUT_SINE, IN_OUT_SINE,
  IN_QUAD, OUT_QUAD, IN_OUT_QUAD,
  IN_CUBIC, OUT_CUBIC, IN_OUT_CUBIC,
  IN_BACK, OUT_BACK, IN_OUT_BACK,
  OUT_BOUNCE,
  OUT_ELASTIC,
};

float apply_ease(Ease ease, float t);

}  // namespace engine
