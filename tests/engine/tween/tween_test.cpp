/*
 * Checks tweens, sequences and eases by stepping an engine in fixed frames and reading node
 * positions. A tween is started by a free function, adjusted through chained setters on the
 * returned handle, and moved on by the engine's frames. Handles may outlive their tweens, so the
 * tests also check that an ended handle is inactive and harmless to later tweens. Linear easing is
 * set where a position in mid-flight is compared, which lets the expected value be worked out as
 * start + distance * elapsed / duration.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/routine/routine.h"
#include "engine/tween/node_tweens.h"

using engine::Ease;
using engine::Engine;
using engine::LoopType;
using engine::Node;
using engine::Vec3;

namespace {

// Ten frames make up a tween of one second.
constexpr float kFrame = 0.1f;

// eng comes first because members are initialised in order and create_node needs a live engine.
struct TweenTest : ::testing::Test {
  Engine eng;
  Node* node = engine::create_node("n");
};

TEST_F(TweenTest, MovesFromStartValueToTargetAndCompletesOnce) {
  int completes = 0;
  auto t =
      engine::tween_move_local(node, Vec3{10, 0, 0}, 1.0f).set_ease(Ease::LINEAR).on_complete([&] { ++completes; });
  eng.step_frames(5, kFrame);
  EXPECT_NEAR(node->transform().local_position().x, 5, 1e-4);
  // This makes 1.5 s in all for a 1 s tween: the value must stop at the target, and the further
  // frames must not complete it again.
  eng.step_frames(10, kFrame);
  EXPECT_FLOAT_EQ(node->transform().local_position().x, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.is_active());
}

TEST_F(TweenTest, DelayLoopsAndYoyo) {
  struct Case {
    int loops;
    LoopType type;
    int frames;  // after the creation frame
    float expect;
  };
  // 1 s tween, 0.5 s delay, linear, frames of 0.1 s.
  for (Case c : {Case{1, LoopType::RESTART, 4, 0}, Case{1, LoopType::RESTART, 10, 5}, Case{2, LoopType::YOYO, 20, 5},
                 Case{2, LoopType::YOYO, 30, 0}, Case{3, LoopType::RESTART, 22, 7}, Case{-1, LoopType::YOYO, 55, 10}}) {
    // The fixture's engine is still alive; the nodes and tweens made here belong to this newer
    // engine, which is the one being stepped. It ends with each case, so the cases share nothing.
    Engine e2;
    Node* n = engine::create_node("n");
    // The delay is taken once, not per loop. 22 frames are 2.2 s, less 0.5 gives 1.7, so the
    // second restart is at 0.7 and x is 7. With yoyo, 20 frames give 1.5, halfway back, so x is 5;
    // with -1 loops it does not end, and 5.0 s is the end of the fifth pass, a forward one, so x
    // is 10.
    engine::tween_move_local(n, Vec3{10, 0, 0}, 1.0f).set_ease(Ease::LINEAR).set_delay(0.5f).set_loops(c.loops, c.type);
    e2.step_frames(c.frames, kFrame);
    EXPECT_NEAR(n->transform().local_position().x, c.expect, 1e-3) << "loops " << c.loops << " frames " << c.frames;
  }
}

// Starts a tween from inside an update. A default handle has id 0, which limits it to one tween.
struct Spawner : engine::Component {
  engine::Tween made;
  void on_update() override {
    if (!made.id()) made = engine::tween_move_local(node(), Vec3{10, 0, 0}, 1.0f).set_ease(Ease::LINEAR);
  }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameIsFirstSteppedOnTheNextFrame) {
  node->add_component<Spawner>();
  // The tween is made during this frame's update and must not be moved by the same frame, or it
  // would lose part of its time; the next frame gives it the first 0.1 s.
  eng.frame(kFrame);
  EXPECT_FLOAT_EQ(node->transform().local_position().x, 0);
  eng.frame(kFrame);
  EXPECT_NEAR(node->transform().local_position().x, 1, 1e-4);
}

TEST_F(TweenTest, DiesQuietlyWithItsTarget) {
  int completes = 0;
  auto t = engine::tween_scale(node, 2.0f, 1.0f).on_complete([&] { ++completes; });
  eng.step_frames(3, kFrame);
  engine::destroy(node);
  // Two seconds is well past the tween's end, so a completion would have shown up by now.
  eng.step_frames(20, kFrame);
  EXPECT_FALSE(t.is_active());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(eng.tweens().active_count(), 0u);
}

TEST_F(TweenTest, KillByIdOrTargetWithAndWithoutCompleting) {
  int completes = 0;
  engine::tween_move_local(node, Vec3{10, 0, 0}, 1.0f).set_id("slide").on_complete([&] { ++completes; });
  Node* other = engine::create_node("o");
  engine::tween_move_local(other, Vec3{4, 0, 0}, 1.0f).on_complete([&] { ++completes; });
  eng.frame(kFrame);
  EXPECT_TRUE(engine::is_tweening(node));
  EXPECT_TRUE(engine::is_tweening_id("slide"));
  // The kill functions return how many tweens they ended; the flag decides whether those jump to
  // their end value and run on_complete, or just stop where they are.
  EXPECT_EQ(engine::kill_tweens_by_id("slide", false), 1);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(engine::is_tweening(node));
  EXPECT_EQ(engine::kill_tweens_of(other, true), 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(other->transform().local_position().x, 4) << "completing jumps to the end";
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScale) {
  Node* other = engine::create_node("o");
  engine::tween_move_local(node, Vec3{10, 0, 0}, 1.0f).set_ease(Ease::LINEAR);
  engine::tween_move_local(other, Vec3{10, 0, 0}, 1.0f).set_ease(Ease::LINEAR).set_unscaled();
  // The time scale is set after both tweens were made, so it is applied while stepping and not
  // fixed at creation.
  eng.clock().set_time_scale(0);
  eng.step_frames(5, kFrame);
  EXPECT_FLOAT_EQ(node->transform().local_position().x, 0);
  EXPECT_NEAR(other->transform().local_position().x, 5, 1e-4);
}

TEST_F(TweenTest, SequencePlaysInOrderWithIntervalsAndCallbacks) {
  std::vector<std::string> events;
  auto seq = engine::make_sequence();
  // The timeline is: move x from 0 to 0.5 s, wait until 1.0 s, run the callback, move y until 1.5
  // s. The second target repeats x = 1 so that y alone changes.
  seq.append(engine::tween_move_local(node, Vec3{1, 0, 0}, 0.5f).set_ease(Ease::LINEAR).on_complete([&] {
       events.push_back("a");
     }))
      .append_interval(0.5f)
      .append_callback([&] { events.push_back("cb"); })
      .append(engine::tween_move_local(node, Vec3{1, 2, 0}, 0.5f).set_ease(Ease::LINEAR).on_complete([&] {
        events.push_back("b");
      }));
  seq.tween().on_complete([&] { events.push_back("seq"); });
  EXPECT_FLOAT_EQ(seq.tween().duration(), 1.5f);
  eng.frame(kFrame);
  eng.step_frames(7, kFrame);  // 0.7 s: first done, in the interval
  EXPECT_EQ(events, (std::vector<std::string>{"a"}));
  EXPECT_FLOAT_EQ(node->transform().local_position().x, 1);
  // The second tween has not been reached yet, so it must not have touched the node.
  EXPECT_FLOAT_EQ(node->transform().local_position().y, 0);
  eng.step_frames(10, kFrame);
  // The last child's on_complete comes before the sequence's own.
  EXPECT_EQ(events, (std::vector<std::string>{"a", "cb", "b", "seq"}));
  EXPECT_FLOAT_EQ(node->transform().local_position().y, 2);
}

TEST_F(TweenTest, ASequenceCannotBeAppendedIntoASequenceItHolds) {
  auto outer = engine::make_sequence();
  auto inner = engine::make_sequence();
  inner.append(engine::tween_move_local(node, Vec3{1, 0, 0}, 0.2f).set_ease(Ease::LINEAR));
  // From here on outer owns inner, so stepping the engine moves inner through outer alone.
  outer.append(inner);
  {
    engine::LogCapture logs;
    inner.append(outer);  // would make each the owner of the other
    outer.append(outer);
    EXPECT_EQ(logs.count(engine::LogLevel::WARNING, "Sequence::append"), 2);
  }
  // A refused append leaves both sequences as they were; they then play to their end normally.
  EXPECT_TRUE(outer.tween().is_active());
  EXPECT_TRUE(inner.tween().is_active());
  eng.step_frames(4, kFrame);
  EXPECT_FLOAT_EQ(node->transform().local_position().x, 1);
  EXPECT_FALSE(outer.tween().is_active());
  EXPECT_FALSE(inner.tween().is_active());
}

TEST_F(TweenTest, AHandleOfAnEndedTweenNeverReachesALaterOne) {
  auto ended = engine::tween_move_local(node, Vec3{1, 0, 0}, 0.1f);
  eng.step_frames(3, kFrame);
  ASSERT_FALSE(ended.is_active());
  auto later = engine::tween_move_local(node, Vec3{5, 0, 0}, 1.0f).set_ease(Ease::LINEAR);
  EXPECT_NE(ended.id(), later.id());
  // If these calls reached the later tween, the delay of 10 would hold the node at x = 1, and the
  // kill would end it.
  ended.set_delay(10).set_loops(3);
  ended.kill();
  EXPECT_TRUE(later.is_active());
  EXPECT_FLOAT_EQ(later.duration(), 1.0f);
  eng.step_frames(5, kFrame);
  // The later tween starts from where the first one left the node: 1 + (5 - 1) * 0.5 = 3.
  EXPECT_NEAR(node->transform().local_position().x, 3, 1e-4);
}

// A callback in the middle of a step may make many tweens (the runner's storage grows), end a
// tween not yet stepped, or hand a stepped one to a new sequence; every other tween still
// advances exactly once that frame.
TEST_F(TweenTest, CallbacksInTheMiddleOfAStepLeaveTheOtherTweensInStep) {
  Node* handed = engine::create_node("handed");
  Node* victim = engine::create_node("victim");
  Node* bystander = engine::create_node("bystander");
  std::vector<Node*> spawned;
  for (int i = 0; i < 300; ++i) spawned.push_back(engine::create_node("s"));
  // Made before the tween whose callback does the damage, so it has already been stepped in that
  // frame when the callback hands it over.
  auto handed_tween = engine::tween_move_local(handed, Vec3{4, 0, 0}, 1.0f).set_ease(Ease::LINEAR);
  // Declared empty here because the callback captures it by reference, while the tween itself is
  // made later so that it comes after the callback in the stepping order.
  engine::Tween victim_tween;
  engine::Sequence seq;
  // Its duration equals one frame, so it completes, and runs the callback, during the first step.
  engine::tween_move_local(node, Vec3{1, 0, 0}, 0.1f).on_complete([&] {
    for (Node* s : spawned) engine::tween_move_local(s, Vec3{2, 0, 0}, 1.0f).set_ease(Ease::LINEAR);
    victim_tween.kill();
    seq = engine::make_sequence();
    seq.append(handed_tween);
  });
  engine::tween_move_local(bystander, Vec3{10, 0, 0}, 1.0f).set_ease(Ease::LINEAR);
  victim_tween = engine::tween_move_local(victim, Vec3{3, 0, 0}, 1.0f).set_ease(Ease::LINEAR);
  eng.frame(kFrame);
  // One step of 0.1 s was taken before the handover: 4 * 0.1 = 0.4.
  EXPECT_NEAR(handed->transform().local_position().x, 0.4f, 1e-4);
  EXPECT_FLOAT_EQ(victim->transform().local_position().x, 0);
  // A bystander stepped twice would read 2 and one skipped would read 0.
  EXPECT_NEAR(bystander->transform().local_position().x, 1, 1e-4);
  EXPECT_FLOAT_EQ(spawned.back()->transform().local_position().x, 0) << "made this frame: first stepped next frame";
  eng.frame(kFrame);
  EXPECT_NEAR(bystander->transform().local_position().x, 2, 1e-4);
  // The first and last of the 300 are both checked, so a tween lost or moved twice while the
  // storage grew is likely to show.
  EXPECT_NEAR(spawned.front()->transform().local_position().x, 0.2f, 1e-4);
  EXPECT_NEAR(spawned.back()->transform().local_position().x, 0.2f, 1e-4);
  // The handed tween's own time starts when the sequence reaches it, from where it began.
  EXPECT_NEAR(handed->transform().local_position().x, 0.4f, 1e-4);
  EXPECT_TRUE(handed_tween.is_active());
  EXPECT_FALSE(victim_tween.is_active());
}

// The parameters are copied into the coroutine, so the handle may go out of scope, but the bool
// behind done has to live until the routine ends.
engine::Routine await_tween(engine::Tween t, bool* done) {
  co_await engine::wait_tween(t);
  *done = true;
}

// An empty component, needed because start_routine is called on a component.
struct Host : engine::Component {};

TEST_F(TweenTest, ARoutineCanAwaitATween) {
  auto* host = node->add_component<Host>();
  bool done = false;
  auto t = engine::tween_scale(node, 2.0f, 0.3f);
  host->start_routine(await_tween(t, &done));
  eng.step_frames(3, kFrame);
  EXPECT_FALSE(done);
  // The two extra frames leave room for the tween to end and for the routine to be resumed after
  // it.
  eng.step_frames(2, kFrame);
  EXPECT_TRUE(done);
}

TEST(Ease, EndpointsAreExact) {
  // The loop runs over the enum's numeric values up to OUT_ELASTIC, so an ease added after that
  // one is not covered until this bound is changed.
  for (int e = 0; e <= static_cast<int>(Ease::OUT_ELASTIC); ++e) {
    EXPECT_FLOAT_EQ(engine::apply_ease(static_cast<Ease>(e), 0), 0) << e;
    EXPECT_FLOAT_EQ(engine::apply_ease(static_cast<Ease>(e), 1), 1) << e;
  }
  EXPECT_FLOAT_EQ(engine::apply_ease(Ease::LINEAR, 0.25f), 0.25f);
  // At the halfway point an ease-in lags behind linear and an ease-out is ahead of it, so swapping
  // the two would be caught.
  EXPECT_LT(engine::apply_ease(Ease::IN_QUAD, 0.5f), 0.5f);
  EXPECT_GT(engine::apply_ease(Ease::OUT_QUAD, 0.5f), 0.5f);
}

}  // namespace
