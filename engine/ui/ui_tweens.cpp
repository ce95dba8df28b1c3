/*
 * Builds each tween from a getter, a setter, an end value and a duration, then hands it to the
 * general tween functions with the component as target. A null component returns a default Tween
 * before any handle or lambda is made.
 */
#include "engine/ui/ui_tweens.h"

namespace engine {

// Each lambda holds a handle, not the pointer: the runner stops a tween whose target died, but
// the handle keeps even a stray step from touching freed memory.

Tween tween_color(Graphic* graphic, Color to, float duration) {
  if (!graphic) return {};
  Handle<Graphic> h(graphic);
  // Five arguments select the getter and setter overload, so this does not call itself.
  return engine::tween_color(
      graphic, [h] { return h->color; }, [h](Color c) { h->color = c; }, to, duration);
}

Tween tween_color(SpriteRenderer* sprite, Color to, float duration) {
  if (!sprite) return {};
  Handle<SpriteRenderer> h(sprite);
  return engine::tween_color(
      sprite, [h] { return h->color; }, [h](Color c) { h->color = c; }, to, duration);
}

// Writes only the alpha, so red, green and blue may be changed by other code meanwhile;
// tween_color writes all four.
Tween tween_alpha(Graphic* graphic, float to, float duration) {
  if (!graphic) return {};
  Handle<Graphic> h(graphic);
  return tween_float(
      graphic, [h] { return h->color.a; }, [h](float a) { h->color.a = a; }, to, duration);
}

Tween tween_alpha(SpriteRenderer* sprite, float to, float duration) {
  if (!sprite) return {};
  Handle<SpriteRenderer> h(sprite);
  return tween_float(
      sprite, [h] { return h->color.a; }, [h](float a) { h->color.a = a; }, to, duration);
}

// Group alphas multiply down the tree: a group faded to 0.5 under a parent at 0.5 shows its nodes
// at 0.25.
Tween tween_alpha(CanvasGroup* group, float to, float duration) {
  if (!group) return {};
  Handle<CanvasGroup> h(group);
  return tween_float(
      group, [h] { return h->alpha; }, [h](float a) { h->alpha = a; }, to, duration);
}

Tween tween_fill(Image* image, float to, float duration) {
  if (!image) return {};
  Handle<Image> h(image);
  return tween_float(
      image, [h] { return h->fill_amount; }, [h](float v) { h->fill_amount = v; }, to, duration);
}

Tween tween_slider(Slider* slider, float to, float duration) {
  if (!slider) return {};
  Handle<Slider> h(slider);
  return tween_float(
      slider, [h] { return h->value(); }, [h](float v) { h->set_value(v); }, to, duration);
}

}  // namespace engine
