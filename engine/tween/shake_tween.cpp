#include "engine/tween/shake_tween.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/time/random.h"

namespace engine {

Tween tween_shake_rotation(Node* node, float duration, float strength, int vibrato, float randomness, bool fade_out) {
  if (!node) return {};
  struct Shake {
    std::vector<float> offsets;  ///< at times k / (n - 1); the first and the last are 0
    bool started = false;
    float base = 0;
  };
  auto shake = std::make_shared<Shake>();
  const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * std::max(duration, 0.0f)));
  const float spread = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
  shake->offsets.push_back(0);
  for (int k = 1; k < swings; ++k) {
    const float fade = fade_out ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(swings) : 1.0f;
    const float size = 1.0f - random().float_in_range(0.0f, spread);
    shake->offsets.push_back(strength * fade * size * (k % 2 == 1 ? 1.0f : -1.0f));
  }
  shake->offsets.push_back(0);
  Handle<Node> target(node);
  // The progress runs 0 to 1; the rotation is read once, when the shake really begins (after a
  // delay or an earlier step of a sequence).
  return tween_float(
      node, [] { return 0.0f; },
      [target, shake](float p) {
        Node* n = target.get();
        if (!n) return;
        if (!shake->started) {
          shake->started = true;
          shake->base = n->transform().local_rotation();
        }
        const auto& o = shake->offsets;
        const float at = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(o.size() - 1);
        const size_t i = std::min(static_cast<size_t>(at), o.size() - 2);
        const float f = at - static_cast<float>(i);
        n->transform().set_local_rotation(shake->base + o[i] + (o[i + 1] - o[i]) * f);
        if (p >= 1) shake->started = false;  // a loop begins again from where it ended
      },
      1.0f, duration);
}

}  // namespace engine
