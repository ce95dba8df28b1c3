/*
 * Drives AnimatorHandler and AnimationTrigger with a real engine stepped in fixed frames. A play
 * goes from the handler to the Animator, and clip events come back to the handler, where the end
 * event runs the caller's callback and can start a wait that ends with the animator switched off.
 * The tests cover when that happens, what cancels it, and how a forced play refuses other plays
 * until it is over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/AnimatorHandler.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace {

// One step is as long as one clip frame at 10 per second, so the step counts below can be read as
// clip frames.
constexpr float DT = 0.1f;

// "Shot": a one-shot of 4 frames at 10 per second (0.4 s) whose last frame raises the end event;
// "Loop": a looping clip with an end event too; "Idle" loops without events. A trigger "Go" leads
// to "Idle" from anywhere.
std::shared_ptr<const engine::AnimatorController> Controller(int endValue = 0) {
  auto c = std::make_shared<engine::AnimatorController>();
  engine::AnimationClip idle{"idle", {engine::Sprite{}}, 10, true, {}};
  engine::AnimationClip shot{"shot", std::vector<engine::Sprite>(4), 10, false, {}};
  shot.events.push_back({1, "OnAnimationUpdate", "NEXT", 0});
  // Frame 3 is the last of the four, counted from 0. The handler reads endValue: with 0 the
  // animator is switched off after the clip, with 1 it stays on.
  shot.events.push_back({3, "OnAnimationEnd", "", endValue});
  engine::AnimationClip loop{"loop", std::vector<engine::Sprite>(2), 10, true, {{1, "OnAnimationEnd", "", 0}}};
  c->states.push_back({"Idle", c->add_clip(idle), 1, "", ""});
  c->states.push_back({"Shot", c->add_clip(shot), 1, "", ""});
  c->states.push_back({"Loop", c->add_clip(loop), 1, "", ""});
  c->states.push_back({"Dance", 0, 1, "", ""});  // loops on the idle clip, no events
  c->add_trigger("Go");
  c->transitions.push_back({"", "Go", "Idle"});
  return c;
}

// The engine is a member, so it exists before the constructor body creates the node. The two
// pointers refer to components of that node and are not owned here.
struct World {
  explicit World(int endValue = 0) {
    engine::Node* n = engine::create_node("Actor");
    n->add_component<engine::SpriteRenderer>();
    animator = n->add_component<engine::Animator>();
    animator->set_controller(Controller(endValue));
    handler = n->add_component<AnimatorHandler>();
  }
  void Frames(int n) { eng.step_frames(n, DT); }
  engine::Engine eng;
  engine::Animator* animator = nullptr;
  AnimatorHandler* handler = nullptr;
};

TEST(AnimatorHandler, AOneShotRunsItsEndCallbackOnceAndSwitchesTheAnimatorOffAfterItsLastFrame) {
  World w;
  int ends = 0, nexts = 0;
  w.handler->PlayWithNext(
      "Shot", [&] { ++nexts; }, [&] { ++ends; });
  // Two steps are enough for the NEXT event at clip frame 1, but not for the end event at frame 3.
  w.Frames(2);
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(w.animator->enabled());
  // Six steps in all make 0.6 s, past the 0.4 s clip, so both the end event and the wait for the
  // last frame are over.
  w.Frames(4);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(w.animator->enabled()) << "a finished one-shot costs nothing";
  w.handler->OnAnimationEnd(0);
  EXPECT_EQ(ends, 1) << "a second end event of the same play runs nothing";
}

TEST(AnimatorHandler, EndValueOneAndLoopingStatesNeverSwitchTheAnimatorOff) {
  {
    World w(1);
    int ends = 0;
    w.handler->Play("Shot", [&] { ++ends; });
    // Ten steps are well past the end of the clip, so a pending switch-off would have happened by
    // now.
    w.Frames(10);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(w.animator->enabled());
  }
  {
    World w;
    int ends = 0;
    w.handler->Play("Loop", [&] { ++ends; });
    // Ten steps cover the 2-frame loop about five times, each pass with its end event, yet the
    // callback runs once because the first event uses it up.
    w.Frames(10);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(w.animator->enabled());
    EXPECT_FALSE(w.handler->IsDisablePending());
  }
}

TEST(AnimatorHandler, APlayOrTriggerWhileTheDisableWaitsKeepsTheAnimatorOn) {
  World w;
  w.handler->Play("Shot");
  w.Frames(4);
  w.handler->OnAnimationEnd(0);  // an early end event: the watch starts before the last frame
  ASSERT_TRUE(w.handler->IsDisablePending());
  // The trigger cancels the waiting switch-off at once, before a frame is stepped; otherwise the
  // animator could go off just as it moves to Idle.
  w.handler->SetTrigger("Go");
  EXPECT_FALSE(w.handler->IsDisablePending());
  w.Frames(10);
  EXPECT_TRUE(w.animator->enabled());

  World other;
  other.handler->Play("Shot");
  other.Frames(2);
  other.handler->OnAnimationEnd(0);
  // Goes straight to the animator, past the handler, so the handler has to notice by itself that
  // the watched state is gone.
  other.animator->play("Idle");  // another state starts before the watched one ends
  other.Frames(10);
  EXPECT_TRUE(other.animator->enabled());
}

TEST(AnimatorHandler, ASecondPlayDropsTheFirstEndCallbackWithAWarning) {
  World w;
  engine::LogCapture log;
  int first = 0, second = 0;
  w.handler->Play("Shot", [&] { ++first; });
  w.handler->Play("Shot", [&] { ++second; });
  // The name after the @ is that of the node, which tells whose callback was dropped.
  EXPECT_TRUE(log.has(engine::LogLevel::WARNING, "previous callback is not called yet. @ Actor"));
  w.Frames(10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// A forced play holds other plays off only while it plays.
TEST(AnimatorHandler, AForcedPlayRefusesOthersUntilItEndsOrAnotherStateTakesOver) {
  World w;
  engine::LogCapture log;
  w.handler->Play("Shot", true);
  w.handler->Play("Idle");
  EXPECT_TRUE(w.animator->is_in_state("Shot")) << "refused while forced";
  EXPECT_EQ(log.count(engine::LogLevel::INFO, "Play calls are ignored"), 1);
  w.Frames(6);  // the end event
  EXPECT_FALSE(w.handler->IsForcePlayMode());
  w.handler->Play("Idle");
  EXPECT_TRUE(w.animator->is_in_state("Idle"));

  World t;
  // Dance has no end event, so the forced mode can only end here when the animator is found in
  // another state.
  t.handler->Play("Dance", true);
  t.Frames(3);
  t.handler->Play("Idle");
  EXPECT_TRUE(t.animator->is_in_state("Dance"));
  // Unlike Play, SetTrigger is not refused during a forced play.
  t.handler->SetTrigger("Go");  // the state machine leaves the forced state
  t.Frames(2);
  EXPECT_FALSE(t.handler->IsForcePlayMode());
  t.handler->Play("Shot");
  EXPECT_TRUE(t.animator->is_in_state("Shot"));
}

TEST(AnimatorHandler, SetActiveEventsAndTheirParameters) {
  struct Case {
    const char* text;
    bool activeAfter;
    const char* warning;
    const char* error;
  };
  // Spaces around key and value are ignored, but the value is case sensitive, so "false" is an
  // error and leaves the node active. Text without a colon gives two warnings, one for the format
  // and one for the missing key. Unknown keys are passed over.
  const Case cases[] = {
      {" Active : False ", false, nullptr, nullptr},
      {"Active:false", true, nullptr, "SetActive string parameter must be Active:True or Active:False"},
      {"Active", true, "Invalid format error: Active. Correct format is 'Key:Value,Key:Value,...'", "Key:Active"},
      {"Other:1,Active:False", false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    World w;
    engine::LogCapture log;
    w.handler->SetActive(engine::AnimationEvent{0, "SetActive", c.text, 0});
    EXPECT_EQ(w.handler->node()->active_self(), c.activeAfter);
    if (c.warning) {
      EXPECT_TRUE(log.has(engine::LogLevel::WARNING, c.warning));
    }
    if (c.error) {
      // A missing key is logged as a warning and a bad value as an error, so this text decides
      // which level is searched.
      const bool missingKey = std::string(c.error) == "Key:Active";
      EXPECT_TRUE(missingKey ? log.has(engine::LogLevel::WARNING, "Key:Active is not found")
                             : log.has(engine::LogLevel::ERROR, c.error));
    }
  }
  const auto p = AnimatorHandler::ParseParameters("a:1, a : 2 ,b:x");
  EXPECT_EQ(p.at("a"), "2") << "a repeated key takes the later value";
  EXPECT_EQ(p.at("b"), "x");
}

TEST(AnimationTrigger, SetsItsTriggerOnEveryAnimatorListed) {
  World a;
  // The second node gets no AnimatorHandler, because the trigger works on animators directly.
  engine::Node* second = engine::create_node("Second");
  second->add_component<engine::SpriteRenderer>();
  auto* b = second->add_component<engine::Animator>();
  b->set_controller(Controller());
  auto* trigger = engine::create_node("Trigger")->add_component<AnimationTrigger>();
  trigger->animators = {a.animator, b};
  trigger->triggerName = "Go";
  // The animators start in different states; the Go transition has no source state, so it takes
  // both to Idle.
  a.animator->play("Loop");
  b->play("Shot");
  trigger->Trigger();
  a.Frames(1);
  EXPECT_TRUE(a.animator->is_in_state("Idle"));
  EXPECT_TRUE(b->is_in_state("Idle"));
}

}  // namespace
