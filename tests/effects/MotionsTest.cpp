/*
 * Runs the decorative motions and the entrance animations on a real engine, frame by frame, and
 * checks the pose of the moved node. Random or swaying motions are checked by the lowest and
 * highest values seen over many frames, and entrances by their start pose and exact rest pose.
 * MakeElement and Position hide whether an element is placed by a layout rectangle or a plain
 * transform, so the same checks serve both. Settings that cannot work are expected to warn and
 * leave the node where it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/ImageAnimate.h"
#include "effects/ImageScaleTick.h"
#include "effects/MovingLoopUI.h"
#include "effects/RotationLoop.h"
#include "effects/ScaleInOut.h"
#include "effects/ShakeRandom.h"
#include "effects/ShowAnimation.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace {

constexpr float DT = 1.0f / 60;

TEST(MovingLoop, ARangeOfThreeStaysWithinPlusMinusThreeOver600FramesWhateverItsStart) {
  // Starts of -50 and 7.5 lie outside the band, yet x must be within 3 of zero from the first
  // frame on. The sway is thus centred on zero, not on where the object stood.
  for (float start : {-50.0f, 0.0f, 7.5f}) {
    SCOPED_TRACE(start);
    engine::Engine eng;
    // A fixed seed keeps the run repeatable.
    eng.random().set_seed(11);
    engine::Node* n = engine::create_node("Cloud");
    n->transform().set_position({start, 4, 0});
    auto* loop = n->add_component<MovingLoop>();
    EXPECT_EQ(loop->range, 3);
    // Limits start far outside the possible values, so the first frame replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 600; ++i) {
      eng.frame(DT);
      const engine::Vec3 p = n->transform().position();
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
      ASSERT_FLOAT_EQ(p.y, 4) << "only x moves";
    }
    EXPECT_GE(lo, -3.0f);
    EXPECT_LE(hi, 3.0f);
    EXPECT_GT(hi - lo, 4.0f) << "it sways across most of its range in 10 s";
  }
}

TEST(MovingLoop, ASpeedOfZeroWarnsAndLeavesTheObjectAlone) {
  engine::Engine eng;
  engine::LogCapture log;
  engine::Node* n = engine::create_node("Still");
  n->transform().set_position({9, 0, 0});
  auto* loop = n->add_component<MovingLoopUI>();
  (void)loop;
  engine::Node* m = engine::create_node("Still2");
  m->transform().set_position({9, 0, 0});
  // The node is inactive while the component is added and its speed set, so it first becomes
  // active with the zero already in place.
  m->set_active(false);
  m->add_component<MovingLoop>()->speed = 0;
  m->set_active(true);
  eng.step_frames(30, DT);
  EXPECT_FLOAT_EQ(m->transform().position().x, 9);
  EXPECT_TRUE(log.has(engine::LogLevel::WARNING, "speed 0"));
  EXPECT_TRUE(log.has(engine::LogLevel::WARNING, "no layout rectangle")) << "the interface sway needs an element";
  EXPECT_FLOAT_EQ(n->transform().position().x, 9);
}

TEST(ImageScaleTick, APulseReachesItsScaleAndComesBackToItsRest) {
  engine::Engine eng;
  engine::Node* n = engine::create_node("Title");
  auto* tick = n->add_component<ImageScaleTick>();
  tick->scale = {1.2f, 1.2f};
  tick->time = 0.5f;
  eng.frame(DT);
  tick->Tick(120);
  // A tween starts on the frame after it is made: a frame more each way.
  eng.step_frames(31, DT);
  // The pulse has 0.5 s, or 30 frames, each way. At the turn the scale may be slightly off its
  // peak, hence the wider tolerance here than at rest.
  EXPECT_NEAR(n->transform().local_scale().x, 1.2f, 0.015);
  eng.step_frames(32, DT);
  EXPECT_NEAR(n->transform().local_scale().x, 1.0f, 1e-3);
  EXPECT_NEAR(n->transform().local_scale().y, 1.0f, 1e-3);
}

TEST(DecorativeMotions, BreathingSpinningAndShakingStayWithinTheirBounds) {
  engine::Engine eng;
  engine::Node* breathe = engine::create_node("Breathe");
  breathe->transform().set_local_scale({2, 2, 1});
  auto* inOut = breathe->add_component<ScaleInOut>();
  inOut->time = 0.5f;
  inOut->delayTime = 0.5f;
  engine::Node* spin = engine::create_node("Spin");
  spin->add_component<RotationLoop>()->timePerLoop = 4;
  engine::Node* shake = engine::create_node("Shake");
  auto* shaker = shake->add_component<ShakeRandom>();
  // Equal limits leave no choice in the random pause, so it lasts 1 s and shaking surely falls
  // within the 10 s run.
  shaker->minTime = shaker->maxTime = 1;

  float lo = 10, hi = 0, maxTurn = 0;
  for (int i = 0; i < 600; ++i) {
    eng.frame(DT);
    const float s = breathe->transform().local_scale().x;
    lo = std::min(lo, s);
    hi = std::max(hi, s);
    maxTurn = std::max(maxTurn, std::fabs(shake->transform().local_rotation()));
    // Index 119 is the 120th frame, so 2 s have passed of a 4 s turn: 180 degrees.
    if (i == 119) {
      EXPECT_NEAR(spin->transform().local_rotation(), 180, 2) << "half a turn in 2 s";
    }
  }
  // The rest scale is 2 and breathing adds at most a tenth, giving 2 to 2.2. The small margin
  // covers float rounding.
  EXPECT_GE(lo, 2 - 1e-4f);
  EXPECT_LE(hi, 2.2f + 1e-4f);
  EXPECT_GT(hi, 2.15f);
  EXPECT_LE(maxTurn, 70.0f);
  EXPECT_GT(maxTurn, 5.0f) << "it shook after its pause";
}

TEST(ImageAnimate, PlayingAnEmptyListWarnsAndShowsNothing) {
  engine::Engine eng;
  engine::LogCapture log;
  engine::Node* n = engine::create_node("Flash");
  n->add_component<engine::SpriteRenderer>();
  auto* anim = n->add_component<ImageAnimate>();
  anim->timeChange = 0.1f;
  // Ten frames last about 0.17 s, longer than one interval, so a warning given on each frame or
  // again by Stop would push the count past one.
  eng.step_frames(10, DT);
  anim->Stop();
  EXPECT_EQ(log.count(engine::LogLevel::WARNING, "no frames"), 1) << "once, not every frame";
}

/* SHOW ANIMATIONS */

struct Element {
  engine::Node* node;
  ShowAnimationBase* show;
};

Element MakeElement(bool ui, ShowAnimType type, engine::Vec2 at = {10, 20}) {
  engine::Node* n = engine::create_node("Panel");
  if (ui) {
    n->make_rect_transform().anchored_position = at;
  } else {
    n->transform().set_local_position({at.x, at.y, 0});
  }
  // Both components share the base type, so callers can set the type and read the result without
  // knowing which kind of placement was used.
  ShowAnimationBase* s = ui ? static_cast<ShowAnimationBase*>(n->add_component<ShowAnimation>())
                            : static_cast<ShowAnimationBase*>(n->add_component<ShowAnimationTransform>());
  s->showAnimType = type;
  return {n, s};
}

engine::Vec2 Position(engine::Node* n) {
  // A layout rectangle takes precedence; its anchored position is what the entrance moves for
  // interface elements.
  if (engine::RectTransform* rt = n->rect_transform()) return rt->anchored_position;
  const engine::Vec3 p = n->transform().local_position();
  return {p.x, p.y};
}

TEST(ShowAnimation, WithTheDefaultsAnElementGrowsFromNothingEachTimeItIsShownWithoutAFlashOfItsRest) {
  engine::Engine eng;
  Element e = MakeElement(true, ShowAnimType::ZOOM_OUT);
  // A rest scale other than 1 shows that the animation returns to the element's own scale and not
  // to a fixed one.
  e.node->transform().set_local_scale({2, 2, 1});
  // The second pass matters because hiding leaves the scale at 0. Reading the rest pose again at
  // that moment would make the element grow from 0 to 0.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    eng.frame(DT);
    EXPECT_LT(e.node->transform().local_scale().x, 0.3f) << "the first frame shows the start pose";
    eng.step_frames(31, DT);
    EXPECT_FLOAT_EQ(e.node->transform().local_scale().x, 2);
    e.node->set_active(false);
    EXPECT_FLOAT_EQ(e.node->transform().local_scale().x, 0) << "hidden: the start pose at once";
    e.node->set_active(true);
  }
}

TEST(ShowAnimation, SideEntrancesEndExactlyAtTheRestPoseReadAfterLayout) {
  struct Case {
    bool ui;
    ShowAnimType type;
    engine::Vec2 start;
  };
  // Entrances begin 3000 units away on the named side. From the left, a rest x of 40 gives a start
  // of -2960 while y stays at 60.
  const Case cases[] = {{true, ShowAnimType::MOVE_FROM_BOTTOM, {40, 60 - 3000}},
                        {false, ShowAnimType::MOVE_FROM_BOTTOM, {40, 60 - 3000}},
                        {true, ShowAnimType::MOVE_FROM_LEFT, {40 - 3000, 60}},
                        {false, ShowAnimType::MOVE_FROM_RIGHT, {40 + 3000, 60}},
                        {true, ShowAnimType::MOVE_FROM_TOP, {40, 60 + 3000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.ui);
    engine::Engine eng;
    Element e = MakeElement(c.ui, c.type, {0, 0});
    // The screen's layout moves the element after the component was added (canvas fitting).
    if (c.ui) e.node->rect_transform()->anchored_position = {40, 60};
    else e.node->transform().set_local_position({40, 60, 0});
    // A frame of zero length starts the entrance without letting time pass, so the position seen
    // is the start pose, give or take 60 units.
    eng.frame(0);
    const engine::Vec2 first = Position(e.node);
    EXPECT_NEAR(first.x, c.start.x, 60);
    EXPECT_NEAR(first.y, c.start.y, 60);
    // Forty frames are about 0.67 s, enough for the move to finish, after which the position must
    // equal the rest pose and not merely come near it.
    eng.step_frames(40, DT);
    EXPECT_FLOAT_EQ(Position(e.node).x, 40);
    EXPECT_FLOAT_EQ(Position(e.node).y, 60);
  }
}

TEST(ShowAnimation, ZoomInStartsFiveTimesTooLargeShakeMovesNothingAndNoRectangleMeansNoChange) {
  engine::Engine eng;
  Element zoom = MakeElement(true, ShowAnimType::ZOOM_IN);
  Element shake = MakeElement(false, ShowAnimType::SHAKE);
  engine::Node* bare = engine::create_node("Bare");
  bare->transform().set_local_scale({3, 3, 1});
  // ShowAnimation is the interface variant, and this node has no layout rectangle, so its scale
  // has to stay at 3 throughout.
  bare->add_component<ShowAnimation>();
  eng.frame(0);
  EXPECT_NEAR(zoom.node->transform().local_scale().x, 5, 0.2);
  float maxTurn = 0;
  for (int i = 0; i < 40; ++i) {
    eng.frame(DT);
    maxTurn = std::max(maxTurn, std::fabs(shake.node->transform().local_rotation()));
    // The shake may turn the node but not shift or scale it, so 10 is the x given by MakeElement.
    EXPECT_FLOAT_EQ(Position(shake.node).x, 10);
    EXPECT_FLOAT_EQ(shake.node->transform().local_scale().x, 1);
    EXPECT_FLOAT_EQ(bare->transform().local_scale().x, 3);
  }
  EXPECT_FLOAT_EQ(zoom.node->transform().local_scale().x, 1);
  EXPECT_GT(maxTurn, 1.0f);
  EXPECT_LE(maxTurn, 10.0f);
  EXPECT_FLOAT_EQ(shake.node->transform().local_rotation(), 0) << "a shake ends where it began";
}

}  // namespace
