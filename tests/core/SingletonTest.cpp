/*
 * Checks Singleton: which component Instance() returns, what it logs, whether the object survives
 * a scene load, and how destroying any instance turns the type off. Two services take the two
 * routes to an instance: one stores itself on creation, the other has to be found in the scene. A
 * table of cases is run through one template for both. The stored instance, the off switch and the
 * hook counters are static, so they are reset between cases as well as between tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/SingletonComponent.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Keeps the base creation step: every new component stores itself, so the last one wins.
class PlainService : public Singleton<PlainService> {
 public:
  static inline int hooks = 0;

 protected:
  void OnSingletonCreated() override { ++hooks; }
};

// Replaces the creation step without calling the base, so only Instance() stores an instance.
class SceneService : public Singleton<SceneService> {
 public:
  static inline int hooks = 0;

 protected:
  void on_create() override {}
  void OnSingletonCreated() override { ++hooks; }
};

}  // namespace

namespace singleton_probe {
// These sit in a named namespace so that their full type names carry a qualifier, which the object
// names must leave out.
class NamedService : public Singleton<NamedService> {};
class NamedComponent : public SingletonComponent<NamedComponent> {};
}  // namespace singleton_probe

namespace {

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test's engine destroys every instance when it goes, which switches Instance() off.
    PlainService::ResetForTests();
    SceneService::ResetForTests();
    singleton_probe::NamedService::ResetForTests();
    singleton_probe::NamedComponent::ResetForTests();
    PlainService::hooks = 0;
    SceneService::hooks = 0;
    engine::register_scene("SingletonTestNext", [] {});
  }

  // Destroys by index, so it relies on the roots keeping their places until the frame is stepped.
  // It also destroys any instance, which turns that type off: call ResetForTests afterwards, not
  // before.
  void clear_scene() {
    for (size_t i = 0; i < engine::scene_tree().root_count(); ++i) engine::destroy(engine::scene_tree().root(i));
    engine_.step_frames(1);
  }

  engine::Engine engine_;
};

struct InstanceCase {
  const char* name;
  bool storesOnCreate;  ///< PlainService (base creation step) or SceneService (replaced)
  int placed;           ///< components placed in the scene before the first read
  int returned;         ///< index of the placed component that comes back; -1: a new one
  LogLevel level;
  const char* line;  ///< the one line the first read logs; "" for none
  bool kept;         ///< the returned component's object survives the next scene load
};

// With two PlainServices each stores itself in turn, so the second comes back with no log line and
// is not marked to be kept. SceneService stores nothing on creation, so Instance() searches: one
// match is logged and kept, two give an error and the first, left unmarked.
const InstanceCase INSTANCE_CASES[] = {
    {"NoneInSceneMakesOne", true, 0, -1, LogLevel::INFO,
     "[Singleton] An instance of PlainService is needed in the scene, so '(singleton) PlainService (Node)' was "
     "created",
     true},
    {"NoneInSceneMakesOneWithoutTheCreationStep", false, 0, -1, LogLevel::INFO,
     "[Singleton] An instance of SceneService is needed in the scene, so '(singleton) SceneService (Node)' was "
     "created",
     true},
    {"LastCreatedWins", true, 2, 1, LogLevel::INFO, "", false},
    {"OneInSceneIsUsedAndKept", false, 1, 0, LogLevel::INFO, "[Singleton] Using instance already created: placed0",
     true},
    {"DuplicateIsReportedAndTheFirstKeptUnmarked", false, 2, 0, LogLevel::ERROR,
     "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
     "might fix it.",
     false},
};

// Runs one row: places the components, reads Instance() twice, then loads another scene. T must
// offer a public static hooks counter, set to 0 beforehand, and the scene must hold no other T.
template <class T>
void run_instance_case(const InstanceCase& c) {
  std::vector<T*> placed;
  std::vector<engine::Handle<engine::Node>> placedNodes;
  for (int i = 0; i < c.placed; ++i) {
    engine::Node* n = engine::create_node("placed" + std::to_string(i));
    placed.push_back(n->add_component<T>());
    placedNodes.emplace_back(n);
  }
  LogCapture capture;
  T* got = T::Instance();
  ASSERT_NE(got, nullptr);
  if (c.returned >= 0) {
    EXPECT_EQ(got, placed[static_cast<size_t>(c.returned)]);
    EXPECT_EQ(T::hooks, 0) << "the hook runs only on an instance Instance() made";
  } else {
    // A made object is named after the type, as in "(singleton) PlainService", and carries nothing
    // but the component.
    EXPECT_EQ(got->node()->name(), "(singleton) " + got->type_name());
    EXPECT_EQ(got->node()->component_count(), 1u);
    EXPECT_EQ(T::hooks, 1);
  }
  if (std::string(c.line).empty()) {
    EXPECT_TRUE(capture.entries().empty());
  } else {
    EXPECT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.count(c.level, c.line), 1);
  }
  for (const auto& n : placedNodes) EXPECT_TRUE(n) << "nothing is destroyed";

  // Emptied so that only lines from the second read are counted.
  capture.clear();
  EXPECT_EQ(T::Instance(), got) << "a second read returns the same component";
  EXPECT_TRUE(capture.entries().empty()) << "and logs nothing";
  EXPECT_EQ(T::hooks, c.returned >= 0 ? 0 : 1);

  // got may dangle after the load, so survival is read from a handle taken before it.
  engine::Handle<T> held(got);
  engine::scene_tree().load_scene_now("SingletonTestNext");
  EXPECT_EQ(static_cast<bool>(held), c.kept);
  for (size_t i = 0; i < placedNodes.size(); ++i) {
    // Compares addresses only; neither pointer is followed, since both objects may be gone by now.
    if (placed[i] != got) {
      EXPECT_FALSE(placedNodes[i]) << "only the returned object can be kept";
    }
  }
}

TEST_F(SingletonTest, InstanceFindsOrMakesAndReports) {
  for (const InstanceCase& c : INSTANCE_CASES) {
    SCOPED_TRACE(c.name);
    // Kept objects of the row before would be found; start each row from an empty scene.
    clear_scene();
    // Must follow clear_scene, because destroying the instance of the row before has switched its
    // type off.
    PlainService::ResetForTests();
    SceneService::ResetForTests();
    PlainService::hooks = 0;
    SceneService::hooks = 0;
    if (c.storesOnCreate) {
      run_instance_case<PlainService>(c);
    } else {
      run_instance_case<SceneService>(c);
    }
  }
}

// Destroying the stored instance, or a second one that was never the instance, switches the type off.
TEST_F(SingletonTest, AfterAnyInstanceIsDestroyedInstanceIsNoneForGood) {
  const std::string warning =
      "[Singleton] Instance 'PlainService' already destroyed on application quit. Won't create again - returning "
      "null.";
  // Round 0 destroys a, which b had already replaced as the instance; round 1 destroys b, the
  // instance itself. Both must end the same way.
  for (int destroyed : {0, 1}) {
    SCOPED_TRACE(destroyed);
    PlainService::ResetForTests();
    PlainService* a = engine::create_node("a")->add_component<PlainService>();
    PlainService* b = engine::create_node("b")->add_component<PlainService>();
    ASSERT_EQ(PlainService::Instance(), b);
    engine::destroy(destroyed == 0 ? a : b);
    engine_.step_frames(1);

    LogCapture capture;
    EXPECT_EQ(PlainService::Instance(), nullptr);
    EXPECT_EQ(capture.count(LogLevel::WARNING, warning), 1);
    // c would store itself on creation as b did, so the off switch has to win over a stored
    // instance. The warning count of 2 shows that each read warns again.
    engine::create_node("c")->add_component<PlainService>();
    EXPECT_EQ(PlainService::Instance(), nullptr) << "a component created later does not bring it back";
    EXPECT_EQ(capture.count(LogLevel::WARNING, warning), 2);
    EXPECT_EQ(engine::scene_tree().find_root("(singleton) PlainService"), nullptr) << "nothing new is made";
    clear_scene();
  }
}

struct NamingCase {
  const char* name;
  std::function<engine::Component*()> read;
  const char* objectName;
};

// Both forms must drop "singleton_probe::" from the name, and only Singleton adds its prefix.
// Either way the made object is a root that is kept across loads.
TEST_F(SingletonTest, MadeInstancesAreNamedByTheBareTypeName) {
  const NamingCase cases[] = {
      {"Singleton", [] { return singleton_probe::NamedService::Instance(); }, "(singleton) NamedService"},
      {"SingletonComponent", [] { return singleton_probe::NamedComponent::Instance(); }, "NamedComponent"},
  };
  for (const NamingCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Component* got = c.read();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->node()->name(), c.objectName);
    EXPECT_EQ(got->node()->parent(), nullptr);
    EXPECT_EQ(got->node()->component_count(), 1u) << "the object carries the one component and nothing else";
    EXPECT_TRUE(got->node()->kept_across_loads());
  }
}

}  // namespace
