/*
 * Drives an Engine one frame at a time and checks when components get their callbacks, when
 * destroyed objects go away, and how scenes and templates load. Most tests attach Probe
 * components, which append tagged lines such as "a:update" to a Log, and then compare that log
 * with the expected order. Functions such as engine::create_node take no engine argument, so a
 * test constructs its Engine before it calls them. Many tests run one frame to get the start
 * callbacks out of the way, clear the log, make their change and run another frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene_registry.h"
#include "support/probe.h"

using engine::Engine;
using engine::Handle;
using engine::Node;
using test::Probe;

namespace {

using Log = std::vector<std::string>;

TEST(Lifecycle, CallbacksRunInOrderAcrossFrames) {
  Log log;  // outlives the engine: its destroy callbacks write here
  Engine eng;
  Node* n = engine::create_node("n");
  n->add_component<Probe>(&log, "a");
  // Both callbacks have already run inside add_component, before any frame; start has to wait for
  // the first frame.
  EXPECT_EQ(log, (Log{"a:create", "a:enable"}));
  eng.frame(0.016f);
  EXPECT_EQ(log, (Log{"a:create", "a:enable", "a:start", "a:update", "a:late"}));
  log.clear();
  engine::destroy(n);
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  eng.frame(0.016f);
  EXPECT_EQ(log, (Log{"a:disable", "a:destroy"})) << "a dead object gets no more updates";
}

// Adds a second component to its own node while its own add_component call is still in progress,
// so the node's component storage is changed from inside a creation.
struct Creator : engine::Component {
  Log* log;
  Probe* added = nullptr;
  bool saw_self = false;
  explicit Creator(Log* l) : log(l) {}
  void on_create() override {
    // Comparing with this shows that the node lists the component before on_create runs, not after
    // it returns.
    saw_self = node()->get_component<Creator>() == this;
    added = node()->add_component<Probe>(log, "child");
  }
};

TEST(Lifecycle, ComponentAddedInsideCreationIsFindableAndStartsNextFrame) {
  Log log;  // outlives the engine: its destroy callbacks write here
  Engine eng;
  Node* k = engine::create_node("k");
  auto* creator = k->add_component<Creator>(&log);
  EXPECT_TRUE(creator->saw_self) << "a component is findable by type inside its own creation";
  ASSERT_NE(creator->added, nullptr);
  // The nested Probe has been created and enabled by the time the outer add_component returns; no
  // start is logged, because no frame has run.
  EXPECT_EQ(log, (Log{"child:create", "child:enable"}));
  eng.frame(0.016f);
  EXPECT_EQ(log, (Log{"child:create", "child:enable", "child:start", "child:update", "child:late"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  Log log;  // outlives the engine: its destroy callbacks write here
  Engine eng;
  Node* n = engine::create_node("n");
  auto* a = n->add_component<Probe>(&log, "a");
  // Without this flag the hook would add another "b" on each update of "a", and the second frame's
  // log would not match.
  bool added = false;
  a->update_hook = [&](Probe& self) {
    if (!added) {
      added = true;
      self.node()->add_component<Probe>(&log, "b");
    }
  };
  eng.frame(0.016f);
  // "b" is created and enabled on the spot, between a's update and a's late update. It gets no
  // late update in this frame, although the late pass runs after it was added.
  EXPECT_EQ(log, (Log{"a:create", "a:enable", "a:start", "a:update", "b:create", "b:enable", "a:late"}));
  log.clear();
  eng.frame(0.016f);
  // b:start comes before a:update even though "a" is the older component: pending starts run as a
  // pass of their own ahead of the updates.
  EXPECT_EQ(log, (Log{"b:start", "a:update", "b:update", "a:late", "b:late"}));
}

TEST(Lifecycle, DestroyRequestedDuringUpdateTakesEffectAtFrameEnd) {
  Log log;  // outlives the engine: its destroy callbacks write here
  Engine eng;
  Node* n1 = engine::create_node("n1");
  Node* n2 = engine::create_node("n2");
  auto* a = n1->add_component<Probe>(&log, "a");
  auto* b = n2->add_component<Probe>(&log, "b");
  Handle<Probe> hb(b);
  eng.frame(0.016f);
  log.clear();
  // "a" was created before "b", so its update comes first and the request is made before b's turn
  // in the same pass.
  a->update_hook = [&](Probe&) { engine::destroy(n2); };
  eng.frame(0.016f);
  // b is skipped for the rest of the frame and gets its disable and destroy once.
  EXPECT_EQ(log, (Log{"a:update", "a:late", "b:disable", "b:destroy"}));
  EXPECT_FALSE(hb) << "a handle reads none after destroy";
  log.clear();
  // The hook still holds n2, which was freed at the end of the last frame; left in place, it would
  // pass a dangling pointer to destroy on the next update.
  a->update_hook = nullptr;
  eng.frame(0.016f);
  EXPECT_EQ(log, (Log{"a:update", "a:late"}));
}

TEST(Lifecycle, HandleReadsNoneAfterDestroyAndForNeverSet) {
  Engine eng;
  Handle<Node> never;
  EXPECT_FALSE(never);
  EXPECT_EQ(never.get(), nullptr);
  Node* n = engine::create_node("n");
  Handle<Node> h(n);
  EXPECT_EQ(h.get(), n);
  engine::destroy(n);
  EXPECT_EQ(h.get(), nullptr) << "none from the moment destruction is requested";
  // The frame carries out the destruction requested above; until then the node's slot cannot be
  // given to a new object.
  eng.frame(0.016f);
  // The slot is reused by a new object; the old handle must not see it.
  Node* reuse = engine::create_node("reuse");
  EXPECT_EQ(h.get(), nullptr);
  // A fresh handle to the new node resolves, so the old handle's null comes from that handle being
  // stale and not from the slot being unusable.
  EXPECT_EQ(Handle<Node>(reuse).get(), reuse);
}

TEST(Lifecycle, DestroyingAParentRunsChildrenCallbacksOnce) {
  Log log;  // outlives the engine: its destroy callbacks write here
  Engine eng;
  Node* parent = engine::create_node("parent");
  Node* child = parent->create_child("child");
  parent->add_component<Probe>(&log, "p");
  auto* c = child->add_component<Probe>(&log, "c");
  eng.frame(0.016f);
  log.clear();
  // Destroying twice, and the child separately, must still run each callback once.
  c->destroy_hook = [&](Probe&) { engine::destroy(parent); };
  // The child is requested first, then its parent twice, and the hook above asks for the parent
  // once more from inside c:destroy, while destruction is already under way.
  engine::destroy(child);
  engine::destroy(parent);
  engine::destroy(parent);
  eng.frame(0.016f);
  // Counting single entries keeps the test independent of whether the parent's or the child's
  // callbacks come first.
  EXPECT_EQ(std::count(log.begin(), log.end(), "c:destroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p:destroy"), 1);
  EXPECT_EQ(eng.tree().root_count(), 0u);
}

TEST(Lifecycle, InactiveNodesGetNoUpdatesAndReenableCallsEnable) {
  Log log;  // outlives the engine: its destroy callbacks write here
  Engine eng;
  Node* parent = engine::create_node("parent");
  Node* child = parent->create_child("child");
  auto* c = child->add_component<Probe>(&log, "c");
  eng.frame(0.016f);
  log.clear();
  // Switching off the parent leaves the child's own flag set; the child counts as inactive because
  // an ancestor is. That is why active_self and active_in_hierarchy differ below.
  parent->set_active(false);
  EXPECT_FALSE(child->active_in_hierarchy());
  EXPECT_TRUE(child->active_self());
  eng.frame(0.016f);
  EXPECT_EQ(log, (Log{"c:disable"}));
  // The one update is from the frame before the parent was switched off.
  EXPECT_EQ(c->updates, 1);
  log.clear();
  parent->set_active(true);
  eng.frame(0.016f);
  // Enable is called again but start is not: a component that has started once does not start
  // again when its node comes back.
  EXPECT_EQ(log, (Log{"c:enable", "c:update", "c:late"}));
}

TEST(Lifecycle, UpdatesFollowCreationOrder) {
  Log log;  // outlives the engine: its destroy callbacks write here
  Engine eng;
  Node* b = engine::create_node("b");
  Node* a = engine::create_node("a");
  // The components alternate between the nodes: b holds "1" and "3", a holds "2". Going node by
  // node would give 1, 3, 2, so the expected 1, 2, 3 shows that the order in which components were
  // created decides, across nodes. It also shows that the update pass finishes before the late
  // pass begins.
  b->add_component<Probe>(&log, "1");
  a->add_component<Probe>(&log, "2");
  b->add_component<Probe>(&log, "3");
  eng.frame(0.016f);
  log.clear();
  eng.frame(0.016f);
  EXPECT_EQ(log, (Log{"1:update", "2:update", "3:update", "1:late", "2:late", "3:late"}));
}

TEST(SceneLoad, KeptObjectsSurviveAndOthersAreDestroyedWithCallbacks) {
  Log log;  // outlives the engine: its destroy callbacks write here
  Engine eng;
  // Registering stores the builder under a name; the nodes are made when a load runs it. The
  // builders hold log by reference, so log has to outlive those loads.
  engine::register_scene("TestA", [&] { engine::create_node("a")->add_component<Probe>(&log, "a"); });
  engine::register_scene("TestB", [&] { engine::create_node("b")->add_component<Probe>(&log, "b"); });
  ASSERT_TRUE(eng.tree().load_scene_now("TestA"));
  Node* kept = engine::create_node("kept");
  kept->create_child("inner")->add_component<Probe>(&log, "k");
  // The call is made on the child on purpose: a load destroys whole root trees, so keeping "inner"
  // has to keep "kept" as well.
  kept->find("inner")->keep_across_loads();  // marks the root
  log.clear();
  // True here means the request was accepted; the frame that follows is what brings the switch
  // about.
  ASSERT_TRUE(eng.tree().load_scene("TestB"));
  eng.frame(0.016f);
  EXPECT_EQ(eng.tree().scene_name(), "TestB");
  EXPECT_NE(eng.tree().find_root("kept"), nullptr);
  EXPECT_EQ(eng.tree().find_root("a"), nullptr);
  // The log also holds entries from the new scene's "b", so the test searches for single entries
  // instead of comparing the whole list.
  EXPECT_NE(std::find(log.begin(), log.end(), "a:destroy"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "k:destroy"), log.end());
}

TEST(SceneLoad, AsyncLoadReportsProgressOverSeveralFrames) {
  Engine eng;
  engine::register_scene("TestAsync", [] { engine::create_node("built"); });
  auto op = eng.tree().load_scene_async("TestAsync");
  std::vector<float> progress;
  int frames = 0;
  // The limit of 20 frames turns a load that does not finish into a failed assertion instead of an
  // endless loop.
  while (!op->done && frames < 20) {
    eng.frame(0.016f);
    progress.push_back(op->progress);
    ++frames;
  }
  ASSERT_TRUE(op->done);
  EXPECT_GT(frames, 1);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  // Equal neighbours pass is_sorted, so progress may stand still between frames but must not go
  // back.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_NE(eng.tree().find_root("built"), nullptr);
}

TEST(SceneLoad, UnknownSceneIsALoggedFailure) {
  Engine eng;
  engine::LogCapture cap;
  EXPECT_FALSE(eng.tree().load_scene("NoSuchScene"));
  // An unknown name is reported in the returned operation at once, with no frame needed. Together
  // with the load_scene call above, that makes the two errors counted below.
  EXPECT_TRUE(eng.tree().load_scene_async("NoSuchScene")->failed);
  EXPECT_EQ(cap.count(engine::LogLevel::ERROR, "NoSuchScene"), 2);
}

TEST(Templates, InstantiateBuildsUnderParentAndUnknownIsLogged) {
  Engine eng;
  // The builder gets the parent, has to attach its new node there itself, and returns the top node
  // of what it built, which instantiate hands back.
  engine::register_template("TestBox", [](Node* parent) {
    Node* n = engine::create_node("Box", parent);
    n->create_child("Label");
    return n;
  });
  Node* root = engine::create_node("root");
  Node* box = engine::instantiate("TestBox", root);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parent(), root);
  // find takes a path relative to the node it is called on, so "root" is left out of the argument,
  // while path() starts from the root's own name.
  EXPECT_EQ(root->find("Box/Label")->path(), "root/Box/Label");
  engine::LogCapture cap;
  EXPECT_EQ(engine::instantiate("Nope", root), nullptr);
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "Nope"));
}

}  // namespace

namespace {
// Destroying many siblings and components in one frame frees exactly those, keeps the survivors
// in their order, and the survivors go on updating.
TEST(Lifecycle, DestroyingManySiblingsInOneFrameKeepsTheRestInOrder) {
  Log log;
  Engine eng;
  Node* parent = engine::create_node("parent");
  std::vector<Node*> kids;
  for (int i = 0; i < 30; ++i) {
    kids.push_back(parent->create_child("k" + std::to_string(i)));
    kids.back()->add_component<Probe>(&log, "p" + std::to_string(i));
    // A second Probe on the same node makes lookup by type ambiguous; get_component returns the
    // first one added, the "p" one, which the destruction below relies on.
    kids.back()->add_component<Probe>(&log, "q" + std::to_string(i));
  }
  eng.frame(0.016f);
  // This removes the ten nodes 0, 3, ..., 27. The next line removes only the "p" component from
  // the ten nodes 1, 4, ..., 28. Nodes 2, 5, ..., 29 are left alone.
  for (int i = 0; i < 30; i += 3) engine::destroy(kids[i]);
  for (int i = 1; i < 30; i += 3) engine::destroy(kids[i]->get_component<Probe>());
  eng.frame(0.016f);
  ASSERT_EQ(parent->child_count(), 20u);
  // The index at counts surviving children while i counts the original ones: k1 is now child 0, k2
  // is child 1 and k4 is child 2.
  size_t at = 0;
  for (int i = 0; i < 30; ++i) {
    if (i % 3 == 0) continue;
    EXPECT_EQ(parent->child(at++)->name(), "k" + std::to_string(i));
    EXPECT_EQ(kids[i]->component_count(), i % 3 == 1 ? 1u : 2u);
  }
  // Ten nodes with one component left and ten with two give 30.
  EXPECT_EQ(eng.tree().component_count(), 30u);
  log.clear();
  eng.frame(0.016f);
  // The three checks cover the sibling that stays on a node after its neighbour was destroyed, the
  // destroyed component itself, and a node that was not touched.
  EXPECT_EQ(std::count(log.begin(), log.end(), "q1:update"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p1:update"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p2:update"), 1);
}
}  // namespace

namespace {
// Overrides just the late update, so an entry from it in the log can come from that pass alone.
// The log is borrowed and must outlive the component.
struct LateOnly : engine::Component {
  LateOnly(Log* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void on_late_update() override { log_->push_back(tag_ + ":late"); }
  Log* log_;
  std::string tag_;
};
// The counterpart for the update pass: it has no late update to log.
struct UpdateOnly : engine::Component {
  UpdateOnly(Log* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void on_update() override { log_->push_back(tag_ + ":update"); }
  Log* log_;
  std::string tag_;
};
}  // namespace

// Components that keep a default callback drop out of that pass; the others keep getting theirs,
// in creation order, through disabling and re-enabling.
TEST(Lifecycle, EachPassReachesExactlyTheComponentsThatOverrideIt) {
  Log log;
  Engine eng;
  Node* n = engine::create_node("n");
  n->add_component<UpdateOnly>(&log, "u1");
  auto* late = n->add_component<LateOnly>(&log, "l1");
  n->add_component<Probe>(&log, "p");
  n->add_component<UpdateOnly>(&log, "u2");
  // These frames let the Probe log its start before the log is cleared, so that the compared
  // frames hold updates alone.
  for (int i = 0; i < 3; ++i) eng.frame(0.016f);
  // One frame runs while "l1" is disabled, so the late pass has to do without it and then take it
  // back.
  late->set_enabled(false);
  eng.frame(0.016f);
  late->set_enabled(true);
  log.clear();
  eng.frame(0.016f);
  eng.frame(0.016f);
  // "l1" was created before "p", so it must return to its old place ahead of "p"; joining at the
  // end after being enabled again would give "p:late" first.
  const Log frame{"u1:update", "p:update", "u2:update", "l1:late", "p:late"};
  Log twice = frame;
  twice.insert(twice.end(), frame.begin(), frame.end());
  EXPECT_EQ(log, twice);
}

// An update that loads a scene at once frees the components the pass is walking.
TEST(SceneLoad, LoadingASceneAtOnceFromAnUpdateEndsThatFramesPassCleanly) {
  Log log;
  Engine eng;
  engine::register_scene("PassLoadTarget", [&log] { engine::create_node("next")->add_component<Probe>(&log, "next"); });
  Node* n = engine::create_node("old");
  auto* loader = n->add_component<Probe>(&log, "loader");
  // These come after the loader in creation order, so the pass has yet to reach them when the
  // loader's hook replaces the scene.
  for (int i = 0; i < 5; ++i) n->add_component<Probe>(&log, "after" + std::to_string(i));
  eng.frame(0.016f);
  // The hook is set after the first frame, so the components have started and the load happens in
  // an ordinary update pass.
  loader->update_hook = [&eng](Probe&) { eng.tree().load_scene_now("PassLoadTarget"); };
  log.clear();
  eng.frame(0.016f);
  // after0 would have been the next to update. It is destroyed once and not updated, so the pass
  // must stop instead of going on through freed components.
  EXPECT_EQ(std::count(log.begin(), log.end(), "after0:update"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "after0:destroy"), 1);
  log.clear();
  eng.frame(0.016f);
  // "next" was built during the previous frame's update, so its start falls in this frame, and
  // nothing of the old scene is left to log.
  EXPECT_EQ(log, (Log{"next:start", "next:update", "next:late"}));
}
