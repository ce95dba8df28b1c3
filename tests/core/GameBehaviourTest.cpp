/*
 * Checks that GameBehaviour's cached node and transforms stay correct when the node gains a
 * RectTransform and while it is being destroyed. The Behaviour stub exposes on_destroy as a
 * callback, so a test can call the accessors from inside destruction.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/GameBehaviour.h"
#include "engine/core/engine.h"

namespace {

class Behaviour : public GameBehaviour {
 public:
  std::function<void(Behaviour&)> onDestroy;

 protected:
  void on_destroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

class GameBehaviourTest : public ::testing::Test {
 protected:
  engine::Engine engine_;
};

TEST_F(GameBehaviourTest, RectTransformIsAskedForAgainUntilThereIsOne) {
  engine::Node* n = engine::create_node("plain");
  auto* b = n->add_component<Behaviour>();
  EXPECT_EQ(b->CachedSceneObject(), n);
  EXPECT_EQ(&b->CachedTransform(), &n->transform());
  EXPECT_EQ(b->CachedRectTransform(), nullptr);
  EXPECT_EQ(b->CachedRectTransform(), nullptr);
  // This gives the node a new transform object, so a pointer kept from the calls above would be
  // out of date.
  engine::RectTransform& rect = n->make_rect_transform();
  EXPECT_EQ(b->CachedRectTransform(), &rect) << "none is not kept: the next call asks again";
  EXPECT_EQ(&b->CachedTransform(), &rect) << "the kept transform follows the node's new one";
}

TEST_F(GameBehaviourTest, DestroyedObjectIsFetchedAgain) {
  engine::Node* n = engine::create_node("doomed");
  n->make_rect_transform();
  auto* b = n->add_component<Behaviour>();
  // These two checks also fill the cache, so the calls made during destruction start from handles
  // that were once valid.
  ASSERT_EQ(b->CachedSceneObject(), n);
  ASSERT_NE(b->CachedRectTransform(), nullptr);
  engine::Node* seen = nullptr;
  engine::Transform* seenTransform = nullptr;
  engine::RectTransform* seenRect = nullptr;
  b->onDestroy = [&](Behaviour& self) {
    // The kept handles read none once destruction is requested; the engine is asked again.
    seen = self.CachedSceneObject();
    seenTransform = &self.CachedTransform();
    seenRect = self.CachedRectTransform();
  };
  engine::destroy(n);
  // The callback has run by the end of this frame; its results are kept in locals because b must
  // not be used afterwards.
  engine_.step_frames(1);
  EXPECT_EQ(seen, n);
  EXPECT_EQ(seenTransform, seenRect);
  EXPECT_NE(seenRect, nullptr);
}

}  // namespace
