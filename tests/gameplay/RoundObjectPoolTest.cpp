/*
 * Checks how the pool moves nodes between its used and free lists, with a fresh engine and pool
 * for each case. Nodes normally enter through AddUsedObject, pass to the back of the free queue on
 * return, and leave its front through GetFreeObject, which lists them as used again. The cases
 * read both lists directly, so order and leftovers are checked as well as results.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "gameplay/ObjectPool.h"

namespace {

class ObjectPoolTest : public ::testing::Test {
 protected:
  engine::Node* Make(const char* name) { return engine::create_node(name); }
  engine::Engine engine;
  // Declared after the engine, so it is destroyed first, while the engine still exists.
  ObjectPool pool;
};

TEST_F(ObjectPoolTest, TakingFromAnEmptyPoolGivesNothingAndChangesNothing) {
  EXPECT_EQ(pool.GetFreeObject(), nullptr);
  EXPECT_TRUE(pool.freeObjects.empty());
  EXPECT_TRUE(pool.usedObjects.empty());
}

TEST_F(ObjectPoolTest, TheObjectReturnedLongestAgoComesBackFirstAndShown) {
  engine::Node* a = Make("A");
  engine::Node* b = Make("B");
  pool.AddUsedObject(a);
  pool.AddUsedObject(b);
  pool.ReturnObject(a, false);
  pool.ReturnObject(b, false);
  EXPECT_TRUE(pool.usedObjects.empty());
  EXPECT_EQ(pool.GetFreeObject(), a);
  EXPECT_TRUE(a->active_self());
  EXPECT_EQ(pool.GetFreeObject(), b);
  EXPECT_EQ(pool.usedObjects.size(), 2u);
}

TEST_F(ObjectPoolTest, AFreeObjectDestroyedElsewhereIsSkippedAndDropped) {
  engine::Node* x = Make("X");
  engine::Node* y = Make("Y");
  // Neither node was ever added as used; a return queues it all the same.
  pool.ReturnObject(x);
  pool.ReturnObject(y);
  engine::destroy(x);
  // The one call must pass over the dead front entry, remove it and hand out y, leaving nothing
  // queued.
  EXPECT_EQ(pool.GetFreeObject(), y);
  EXPECT_TRUE(pool.freeObjects.empty());
}

TEST_F(ObjectPoolTest, ReturningEverythingHidesTheUsedAndQueuesThemAfterTheFree) {
  engine::Node* a = Make("A");
  engine::Node* b = Make("B");
  engine::Node* c = Make("C");
  pool.AddUsedObject(a);
  pool.AddUsedObject(b);
  pool.ReturnObject(c);
  pool.ReturnAllObjects();
  ASSERT_EQ(pool.freeObjects.size(), 3u);
  EXPECT_EQ(pool.freeObjects[0].get(), c);
  EXPECT_EQ(pool.freeObjects[1].get(), a);
  EXPECT_EQ(pool.freeObjects[2].get(), b);
  EXPECT_FALSE(a->active_self());
  EXPECT_FALSE(b->active_self());
  EXPECT_TRUE(c->active_self());  // a plain return leaves the visibility alone
  EXPECT_TRUE(pool.usedObjects.empty());
}

TEST_F(ObjectPoolTest, DestroyingEverythingEmptiesBothLists) {
  engine::Node* a = Make("A");
  engine::Node* b = Make("B");
  pool.AddUsedObject(a);
  pool.ReturnObject(b);
  pool.DestroyAllObjects();
  EXPECT_TRUE(pool.usedObjects.empty());
  EXPECT_TRUE(pool.freeObjects.empty());
  EXPECT_FALSE(a->is_alive());
  EXPECT_FALSE(b->is_alive());
}

}  // namespace
