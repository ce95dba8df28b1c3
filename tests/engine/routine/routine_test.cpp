#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/routine/frame_pool.h"

using engine::Engine;
using engine::Node;
using engine::Routine;

namespace {

struct Host : engine::Component {};

Routine count_frames(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::next_frame();
  }
}

Routine after_seconds(float s, bool* done, bool real = false) {
  if (real) co_await engine::wait_real_seconds(s);
  else co_await engine::wait_seconds(s);
  *done = true;
}

struct RoutineTest : ::testing::Test {
  Engine eng;
  Node* node = engine::create_node("host");
  Host* host = node->add_component<Host>();
};

TEST_F(RoutineTest, BodyRunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
  int n = 0;
  host->start_routine(count_frames(&n));
  EXPECT_EQ(n, 1);
  eng.step_frames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, WaitOfZeroResumesOnTheNextFrame) {
  bool done = false;
  host->start_routine(after_seconds(0, &done));
  EXPECT_FALSE(done) << "a zero wait never resumes inside the call that started it";
  eng.frame(0.016f);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ScaledWaitsCountGameTimeAndFreezeAtScaleZero) {
  struct Case {
    float scale;
    int frames;
    bool scaled_done;
    bool real_done;
  };
  // 0.5 s waits at 60 fps: 30 frames of real time.
  for (Case c : {Case{1, 30, true, true}, Case{2, 15, true, false}, Case{0, 60, false, true}}) {
    Engine e2;
    Node* n = engine::create_node("h");
    auto* h = n->add_component<Host>();
    e2.clock().set_time_scale(c.scale);
    bool scaled = false, real = false;
    h->start_routine(after_seconds(0.5f, &scaled));
    h->start_routine(after_seconds(0.5f, &real, true));
    e2.step_frames(c.frames, 1.0f / 60.0f);
    EXPECT_EQ(scaled, c.scaled_done) << "scale " << c.scale;
    EXPECT_EQ(real, c.real_done) << "scale " << c.scale;
  }
}

TEST_F(RoutineTest, StoppedWhenHostIsDisabledOrDestroyed) {
  int a = 0, b = 0;
  host->start_routine(count_frames(&a));
  Node* other = engine::create_node("other");
  auto* host2 = other->add_component<Host>();
  host2->start_routine(count_frames(&b));
  eng.frame(0.016f);
  node->set_active(false);
  engine::destroy(other);
  eng.step_frames(3);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  node->set_active(true);
  eng.step_frames(2);
  EXPECT_EQ(a, 2) << "re-enabling does not bring a stopped routine back";
  EXPECT_EQ(eng.routines().running_count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveHostIsRefusedWithAWarning) {
  node->set_active(false);
  engine::LogCapture cap;
  int n = 0;
  EXPECT_FALSE(host->start_routine(count_frames(&n)));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(cap.has(engine::LogLevel::WARNING, "inactive"));
}

Routine child(int* steps) {
  ++*steps;
  co_await engine::next_frame();
  ++*steps;
}

Routine parent(int* steps, bool* after) {
  co_await child(steps);
  *after = true;
}

TEST_F(RoutineTest, AwaitingAChildRoutineResumesAfterItEnds) {
  int steps = 0;
  bool after = false;
  host->start_routine(parent(&steps, &after));
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(after);
  eng.frame(0.016f);
  EXPECT_EQ(steps, 2);
  eng.frame(0.016f);
  EXPECT_TRUE(after);
}

Routine wait_cond(bool* flag, bool* done) {
  co_await engine::wait_until([flag] { return *flag; });
  *done = true;
}

Routine wait_op(engine::AsyncOpPtr op, bool* done) {
  co_await engine::wait_for(op);
  *done = true;
}

TEST_F(RoutineTest, ConditionAndAsyncWaits) {
  bool flag = false, cond_done = false, op_done = false;
  auto op = std::make_shared<engine::AsyncOp>();
  host->start_routine(wait_cond(&flag, &cond_done));
  host->start_routine(wait_op(op, &op_done));
  eng.step_frames(3);
  EXPECT_FALSE(cond_done);
  EXPECT_FALSE(op_done);
  flag = true;
  op->done = true;
  eng.frame(0.016f);
  EXPECT_TRUE(cond_done);
  EXPECT_TRUE(op_done);
}

Routine self_stopping(Host* h, engine::RoutineHandle* me, int* n) {
  ++*n;
  co_await engine::next_frame();
  h->stop_routine(*me);  // stopping yourself from inside is safe: you end at the next wait
  ++*n;
  co_await engine::next_frame();
  ++*n;
}

TEST_F(RoutineTest, StopByHandleIncludingFromInside) {
  int n = 0;
  engine::RoutineHandle h;
  h = host->start_routine(self_stopping(host, &h, &n));
  EXPECT_TRUE(eng.routines().is_running(h));
  eng.step_frames(3);
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(eng.routines().is_running(h));
}

Routine throws() {
  co_await engine::next_frame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  engine::LogCapture cap;
  int n = 0;
  host->start_routine(throws());
  host->start_routine(count_frames(&n));
  eng.step_frames(2);
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "boom"));
  EXPECT_EQ(n, 3);
}

struct Recorder : engine::Component {
  std::vector<std::string>* log = nullptr;
  void on_late_update() override { log->push_back("late"); }
};

Routine end_of_frame_marker(std::vector<std::string>* log) {
  co_await engine::end_of_frame();
  log->push_back("end");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFramesUpdatesInThatSameFrame) {
  std::vector<std::string> log;
  auto* rec = node->add_component<Recorder>();
  rec->log = &log;
  host->start_routine(end_of_frame_marker(&log));
  eng.frame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"late", "end"}));
}

Routine while_flag(bool* flag, int* resumed_on, engine::Engine* e) {
  co_await engine::wait_while([flag] { return *flag; });
  *resumed_on = static_cast<int>(e->clock().frame_count());
}

TEST_F(RoutineTest, WaitWhileResumesOnTheFirstFrameTheConditionIsFalse) {
  bool flag = true;
  int resumed_on = -1;
  host->start_routine(while_flag(&flag, &resumed_on, &eng));
  eng.step_frames(3);
  EXPECT_EQ(resumed_on, -1);
  flag = false;
  eng.frame(0.016f);
  EXPECT_EQ(resumed_on, 4);
}

Routine fixed_counter(int* n) {
  for (;;) {
    co_await engine::next_fixed_step();
    ++*n;
  }
}

TEST_F(RoutineTest, FixedStepWaitsFollowTheFixedClock) {
  int n = 0;
  eng.clock().set_fixed_delta_time(0.02f);
  host->start_routine(fixed_counter(&n));
  eng.step_frames(10, 0.05f);  // 0.5 s = 25 fixed steps
  EXPECT_EQ(n, 25);
}

}  // namespace

// Many owners, each with a few routines: stopping some owners (by destroying, disabling and
// stopping all) leaves exactly the others running, across the compaction that follows.
TEST_F(RoutineTest, StoppingOneOwnerLeavesEveryOtherOwnersRoutinesRunning) {
  constexpr int kOwners = 40;
  std::vector<Host*> hosts;
  std::vector<std::vector<engine::RoutineHandle>> handles(kOwners);
  std::vector<int> counts(kOwners * 3, 0);
  for (int i = 0; i < kOwners; ++i) {
    hosts.push_back(node->create_child("h")->add_component<Host>());
    for (int k = 0; k < 3; ++k) handles[i].push_back(hosts[i]->start_routine(count_frames(&counts[i * 3 + k])));
  }
  for (int i = 0; i < kOwners; i += 4) engine::destroy(hosts[i]->node());
  for (int i = 1; i < kOwners; i += 4) hosts[i]->set_enabled(false);
  for (int i = 2; i < kOwners; i += 4) hosts[i]->stop_all_routines();
  hosts[3]->stop_routine(handles[3][1]);
  eng.step_frames(2);
  for (int i = 0; i < kOwners; ++i)
    for (int k = 0; k < 3; ++k) {
      const bool runs = i % 4 == 3 && !(i == 3 && k == 1);
      EXPECT_EQ(eng.routines().is_running(handles[i][k]), runs) << "owner " << i << " routine " << k;
      EXPECT_EQ(counts[i * 3 + k], runs ? 3 : 1) << "owner " << i << " routine " << k;
    }
  EXPECT_EQ(eng.routines().running_count(), static_cast<size_t>(kOwners / 4 * 3 - 1));
}

// Destruction asked for in an update stops the owner's routines at once: an end-of-frame wait of
// that same frame does not resume.
TEST_F(RoutineTest, DestroyingTheOwnerMidFrameStopsItsEndOfFrameWait) {
  struct Killer : engine::Component {
    engine::Handle<Node> victim;  ///< weak: the victim is freed at the end of the frame that destroys it
    void on_update() override {
      if (Node* v = victim.get()) engine::destroy(v);
    }
  };
  bool resumed = false;
  Node* victim = engine::create_node("victim");
  Host* h = victim->add_component<Host>();
  eng.frame(0.016f);
  auto wait_then_mark = [](bool* flag) -> Routine {
    co_await engine::end_of_frame();
    *flag = true;
  };
  h->start_routine(wait_then_mark(&resumed));
  node->add_component<Killer>()->victim = engine::Handle<Node>(victim);
  eng.frame(0.016f);  // Killer starts and, in its first update, destroys the victim
  eng.frame(0.016f);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(eng.routines().running_count(), 0u);
}

// A component that disables itself inside on_create (before on_enable ever ran) stops the
// routine it started there.
TEST_F(RoutineTest, DisablingInsideOnCreateStopsARoutineStartedThere) {
  static int ticks = 0;
  ticks = 0;
  struct SelfDisabling : engine::Component {
    void on_create() override {
      start_routine(count_frames(&ticks));
      set_enabled(false);
    }
  };
  node->add_component<SelfDisabling>();
  eng.step_frames(3);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(eng.routines().running_count(), 0u);
}

// A frame wait kept in a variable of the general wait type behaves as when awaited directly.
TEST_F(RoutineTest, TimedWaitsConvertToTheGeneralWait) {
  bool done = false;
  auto r = [](bool* flag) -> Routine {
    engine::WaitAwaiter w = engine::wait_seconds(0.05f);
    co_await w;
    *flag = true;
  };
  host->start_routine(r(&done));
  eng.step_frames(2, 0.02f);
  EXPECT_FALSE(done);
  eng.step_frames(2, 0.02f);
  EXPECT_TRUE(done);
}

// Handles name a slot that a later routine may take over: an ended routine's handle must keep
// reading as ended, and stopping through it must leave the newcomer alone.
TEST_F(RoutineTest, AnEndedRoutinesHandleNeverReachesTheRoutineThatTookItsPlace) {
  int first = 0, second = 0;
  const engine::RoutineHandle old = host->start_routine(count_frames(&first));
  host->stop_routine(old);
  eng.frame(0.016f);  // the ended entry is dropped
  const engine::RoutineHandle fresh = host->start_routine(count_frames(&second));
  EXPECT_NE(old, fresh);
  EXPECT_FALSE(eng.routines().is_running(old));
  host->stop_routine(old);
  eng.step_frames(2);
  EXPECT_TRUE(eng.routines().is_running(fresh));
  EXPECT_EQ(second, 3);
  EXPECT_EQ(first, 1);
}

// Owners keep their routines in a list: stopping one routine from the middle of it, then the
// owner's whole list, must reach each remaining one exactly once.
TEST_F(RoutineTest, StoppingOneOfAnOwnersRoutinesKeepsTheOthersStoppableTogether) {
  int n[4] = {0, 0, 0, 0};
  engine::RoutineHandle h[4];
  for (int i = 0; i < 4; ++i) h[i] = host->start_routine(count_frames(&n[i]));
  host->stop_routine(h[1]);
  eng.frame(0.016f);
  EXPECT_EQ(eng.routines().running_count(), 3u);
  host->set_enabled(false);
  for (auto handle : h) EXPECT_FALSE(eng.routines().is_running(handle));
  eng.step_frames(2);
  EXPECT_EQ(n[0], 2);
  EXPECT_EQ(n[1], 1);
  EXPECT_EQ(n[3], 2);
}

// What a condition wait captures is let go once the routine waits for something else.
TEST_F(RoutineTest, AConditionsCapturesAreReleasedByTheNextPlainWait) {
  auto token = std::make_shared<int>(0);
  auto r = [](std::shared_ptr<int> held) -> Routine {
    {
      // Named, not a temporary: GCC 12 destroys a lambda temporary inside co_await twice.
      auto raised = [held] { return *held > 0; };
      co_await engine::wait_until(raised);
    }
    held.reset();
    co_await engine::next_frame();
    co_await engine::wait_seconds(10);
  };
  host->start_routine(r(token));
  EXPECT_EQ(token.use_count(), 4) << "the test, the routine's argument, the named condition and its copy";
  *token = 1;
  eng.step_frames(2);
  EXPECT_EQ(token.use_count(), 1);
}

// Routine frames come from blocks given back when the last frame of their size ends; a scene's
// worth of routines ended at once and started again must run as before.
TEST_F(RoutineTest, RoutinesStartedAgainAfterEveryOneEndedRunAsBefore) {
  const size_t before = engine::frame_pool::live_frames();
  std::vector<Node*> nodes;
  std::vector<int> ticks(3000, 0);
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < ticks.size(); ++i) {
      nodes.push_back(engine::create_node("r"));
      nodes.back()->add_component<Host>()->start_routine(count_frames(&ticks[i]));
    }
    eng.step_frames(2);
    for (Node* n : nodes) engine::destroy(n);
    nodes.clear();
    eng.frame(0.016f);
    EXPECT_EQ(engine::frame_pool::live_frames(), before);
  }
  for (int t : ticks) EXPECT_EQ(t, 6);
}
