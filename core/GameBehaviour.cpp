#include "core/GameBehaviour.h"

GameBehaviour::~GameBehaviour() = default;

engine::Node* GameBehaviour::CachedSceneObject() {
  if (engine::Node* kept = cachedSceneObject_.get()) return kept;
  // A node whose destruction has been requested reads none in a handle; the engine's answer
  // is still handed out, and asked for again next time.
  engine::Node* fresh = node();
  cachedSceneObject_ = engine::Handle<engine::Node>(fresh);
  return fresh;
}

engine::Transform& GameBehaviour::CachedTransform() {
  engine::Node* kept = cachedTransformNode_.get();
  if (!kept) {
    kept = node();
    cachedTransformNode_ = engine::Handle<engine::Node>(kept);
  }
  return kept->transform();
}

engine::RectTransform* GameBehaviour::CachedRectTransform() {
  // A layout rectangle, once made, stays the node's transform for the node's life.
  if (cachedRectNode_ && cachedRect_) return cachedRect_;
  engine::Node* owner = CachedTransform().node();
  cachedRect_ = owner->rect_transform();
  cachedRectNode_ = cachedRect_ ? engine::Handle<engine::Node>(owner) : engine::Handle<engine::Node>();
  return cachedRect_;
}
