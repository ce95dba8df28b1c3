/*
 * Checks SingletonComponent, the light form of a scene-wide service: the first instance stays and
 * later ones remove themselves. Instance() returns the one in place or makes a new one, and that
 * one lives on across scene loads. The instance is static state, so SetUp resets it before each
 * test.
 */
#include <gtest/gtest.h>

#include "core/SingletonComponent.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"

namespace {

class LightService : public SingletonComponent<LightService> {};

// Stands beside the service on a shared object, to show the object and its other parts stay.
class Neighbour : public engine::Component {};

class SingletonComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LightService::ResetForTests();
    engine::register_scene("SingletonComponentTestNext", [] {});
  }

  engine::Engine engine_;
};

TEST_F(SingletonComponentTest, SecondInstanceDestroysOnlyItself) {
  LightService* first = engine::create_node("first")->add_component<LightService>();
  engine::Node* shared = engine::create_node("shared");
  shared->add_component<Neighbour>();
  LightService* second = shared->add_component<LightService>();
  // The pointer is read before the frame is stepped; after that the component is looked up through
  // the scene instead.
  EXPECT_FALSE(second->is_alive()) << "the second destroys itself when it is created";
  EXPECT_EQ(LightService::Instance(), first);
  engine_.step_frames(1);
  engine::Handle<engine::Node> sharedHandle(shared);
  ASSERT_TRUE(sharedHandle) << "its scene object remains";
  // Only Neighbour is left: the duplicate removed its own component, not the object it shared.
  EXPECT_EQ(shared->component_count(), 1u);
  EXPECT_NE(shared->get_component<Neighbour>(), nullptr);
  EXPECT_EQ(engine::scene_tree().find_components<LightService>().size(), 1u);
}

TEST_F(SingletonComponentTest, PlacedInstanceIsKeptAcrossLoads) {
  LightService* placed = engine::create_node("placed")->add_component<LightService>();
  ASSERT_EQ(LightService::Instance(), placed);
  engine::Handle<LightService> held(placed);
  engine::scene_tree().load_scene_now("SingletonComponentTestNext");
  EXPECT_TRUE(held);
  EXPECT_EQ(LightService::Instance(), placed);
}

TEST_F(SingletonComponentTest, AfterTheInstanceIsDestroyedTheNextReadMakesANewOne) {
  engine::LogCapture capture;
  LightService* first = LightService::Instance();
  ASSERT_NE(first, nullptr);
  // A handle tells that the first one is gone; comparing pointers would not, since a new component
  // may reuse the address.
  engine::Handle<LightService> old(first);
  engine::destroy(first->node());
  engine_.step_frames(1);
  ASSERT_FALSE(old);
  LightService* again = LightService::Instance();
  ASSERT_NE(again, nullptr) << "no shutdown guard: the light form never returns none";
  EXPECT_TRUE(again->is_alive());
  // The object bears the bare type name, without the "(singleton) " prefix that Singleton uses.
  EXPECT_EQ(again->node()->name(), "LightService");
  EXPECT_TRUE(capture.entries().empty()) << "the light form logs nothing";
}

}  // namespace
