#include "effects/ImageAnimate.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

void ImageAnimate::FindTargets() {
  if (!image) image = node()->get_component<engine::Image>();
  if (!spriteRenderer) spriteRenderer = node()->get_component<engine::SpriteRenderer>();
}

void ImageAnimate::on_start() {
  FindTargets();
  if (autoPlay) Play();
}

void ImageAnimate::Play() {
  if (spriteList.empty() && !warnedEmpty_) {
    warnedEmpty_ = true;
    engine::log_warning("ImageAnimate", node()->name() + " has no frames to play");
  }
  timer = 0;
  frameIndex = 0;
  isPlaying = true;
}

void ImageAnimate::Stop() {
  isPlaying = false;
  if (spriteList.empty()) return;  // no last frame to show
  frameIndex = static_cast<int>(spriteList.size()) - 1;
  // Stop may come before this object's first start (a lane released at once): find the targets now.
  FindTargets();
  ShowFrame(frameIndex);
}

void ImageAnimate::ShowFrame(int index) {
  const engine::Sprite& sprite = spriteList[static_cast<size_t>(index)];
  if (engine::Image* im = image.get()) im->sprite = sprite;
  if (engine::SpriteRenderer* sr = spriteRenderer.get()) sr->sprite = sprite;
}

void ImageAnimate::on_update() {
  const int count = static_cast<int>(spriteList.size());
  if (count == 0 || (!image && !spriteRenderer) || timeChange <= 0 || !isPlaying) return;
  if (!isLoop && frameIndex > count) return;
  timer += engine::game_clock().delta_time();
  if (timer <= timeChange) return;
  // One frame per engine frame at most; the rest of the time carries over.
  timer -= timeChange;
  ShowFrame(frameIndex % count);
  ++frameIndex;
  if (frameIndex >= count && !isLoop) isPlaying = false;
}
