#pragma once
// Tweens of user-interface and sprite properties. Each tween's target is the component, so it
// dies with the component (see engine/tween/tween.h).
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace engine {

Tween tween_color(Graphic* graphic, Color to, float duration);
Tween tween_color(SpriteRenderer* sprite, Color to, float duration);
Tween tween_alpha(Graphic* graphic, float to, float duration);
Tween tween_alpha(SpriteRenderer* sprite, float to, float duration);
Tween tween_alpha(CanvasGroup* group, float to, float duration);
Tween tween_fill(Image* image, float to, float duration);
// Goes through Slider::set_value, so listeners hear each step that changes the value.
Tween tween_slider(Slider* slider, float to, float duration);

}  // namespace engine
