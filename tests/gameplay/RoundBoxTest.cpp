// Boxes and the controller's judging on a bare field: a controller that is never started (its
// object is inactive), a tap line, a container and box objects from the game's templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "gameplay/BoxBase.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/LevelController.h"

namespace {

// Fixture that builds just enough of a round to judge boxes by hand. SetUp fills in the controller
// fields the tests rely on, Box() places a box at a chosen distance from the tap line, and a test
// then calls the controller or the box directly and reads round->numbers. GoogleTest makes a new
// fixture for each test, so scores and runs start afresh.
class BoxWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameScene();
    engine::Node* holder = engine::create_node("Round");
    holder->set_active(false);  // never started: nothing of a real round runs
    round = holder->add_component<GameController>();
    engine::Node* tap = engine::create_node("TapLine");
    tap->transform().set_position({0, tapY, 0});
    round->tTapArea = engine::Handle<engine::Node>(tap);
    container = engine::create_node("Boxes");
    round->boxesContainer = engine::Handle<engine::Node>(container);
    // Ties height to duration: Box() passes size / 8 as the length, so a box 4.0 high lasts 0.5 s.
    // Change the two together.
    round->boxSpeed = 8;
    engine::create_node("LevelController")->add_component<LevelController>();
  }

  // A box of `size` (short below 2.8) with its origin `above` units over the tap line.
  BoxBase* Box(float above, float size = 1.6f, int id = 1) {
    const bool isLong = size >= GameController::DEFAULT_BOX_SIZE_OF_NOTE_SINGLE;
    engine::Node* n = engine::instantiate(isLong ? LONG_BOX_TEMPLATE : SHORT_BOX_TEMPLATE, container);
    BoxBase* box = n->get_component<BoxBase>();
    // The box is instantiated directly, so it is entered in the pool's used list by hand;
    // endMoving() can then hand it back like one the pool gave out.
    ObjectPool& pool = isLong ? round->boxSquareLongPool : round->boxSquarePool;
    pool.AddUsedObject(n);
    box->setInfo(round, &pool);
    box->initBox(id, 1, 1, size / 8, nullptr, nullptr, {0, tapY + above, 0}, 0, 0, false, true);
    box->setScaleBox(size, 1);
    return box;
  }

  // Goes through the LevelController made in SetUp. A test that expects an exact score sets the
  // mode first, because difficulty adds 0, 1 or 2 points.
  void SetDifficulty(DifficultMode mode) { LevelController::ins->gameDifficultMode = mode; }

  static constexpr float tapY = -2.9f;
  engine::Engine engine;
  GameController* round = nullptr;
  engine::Node* container = nullptr;
};

TEST_F(BoxWorld, JudgementBoundsAreInclusive) {
  const struct {
    float above;
    JudgeState state;
  } cases[] = {{0, JudgeState::PERFECT},  {1.0f, JudgeState::PERFECT}, {-1.0f, JudgeState::PERFECT},
               {1.5f, JudgeState::GOOD},  {-2.0f, JudgeState::GOOD},   {4.0f, JudgeState::COOL},
               {-4.0f, JudgeState::COOL}, {4.1f, JudgeState::BAD},     {-4.1f, JudgeState::BAD}};
  // The cases sit on the edges 1.0, 2.0 and 4.0 and just past the last, on both sides of the line,
  // so distance counts and direction does not.
  int id = 1;
  for (const auto& c : cases)
    EXPECT_EQ(round->PlayBoxTouchedEffectText(Box(c.above, 1.6f, id++)), c.state) << "at " << c.above;
}

TEST_F(BoxWorld, ThePerfectRunGrowsWithEachPerfectAndAnythingElseEndsIt) {
  for (int run = 1; run <= 3; ++run) {
    round->PlayBoxTouchedEffectText(Box(0, 1.6f, run));
    EXPECT_EQ(round->numbers.perfectCombo, run);
  }
  // After three PERFECT hits the bonus is run + 2 = 5; the other judgements give fixed amounts.
  EXPECT_EQ(round->GetScoreTouchedBonus(JudgeState::PERFECT), 5);
  round->PlayBoxTouchedEffectText(Box(1.5f, 1.6f, 4));
  EXPECT_EQ(round->numbers.perfectCombo, 0);
  EXPECT_EQ(round->GetScoreTouchedBonus(JudgeState::GOOD), 2);
  EXPECT_EQ(round->GetScoreTouchedBonus(JudgeState::COOL), 1);
  EXPECT_EQ(round->GetScoreTouchedBonus(JudgeState::BAD), 0);
}

TEST_F(BoxWorld, AShortPerfectHitWithARunOfThreeOnHardScoresEight) {
  SetDifficulty(DifficultMode::hard);
  // The hit itself raises the run from 2 to 3 before the bonus is read, hence 3 + 2, plus 1 for a
  // short box and 2 for hard.
  round->numbers.perfectCombo = 2;
  EXPECT_TRUE(Box(0)->touchedBox(0, 0));
  EXPECT_EQ(round->numbers.score, (3 + 2) + 1 + 2);
}

TEST_F(BoxWorld, ABoxIsScoredOnceEvenAfterItsFirstFixedStep) {
  BoxBase* box = Box(0);
  ASSERT_TRUE(box->touchedBox(0, 0));
  const int scored = round->numbers.score;
  // Without this, a box that never scored would pass the final comparison as 0 == 0.
  EXPECT_GT(scored, 0);
  // The box's set-up routine runs at the next fixed step; the hit must survive it.
  engine.step_frames(6);
  EXPECT_TRUE(box->isTouched);
  EXPECT_FALSE(box->touchedBox(0, 0));
  box->touchEnd();
  EXPECT_EQ(round->numbers.score, scored);
}

TEST_F(BoxWorld, ALongBoxReleasedAtOnceScoresOnlyItsBonusAndTheDifficulty) {
  SetDifficulty(DifficultMode::normal);
  BoxBase* box = Box(0, 4.0f);
  ASSERT_TRUE(box->touchedBox(0, 0));
  EXPECT_TRUE(box->canTouchLong);
  box->touchEnd();
  // No hold was reported, so the length part is 0; what remains is a run of 1 plus 2, and 1 for
  // normal.
  EXPECT_EQ(round->numbers.score, 0 + (1 + 2) + 1);
}

TEST_F(BoxWorld, ALongBoxHeldToItsTopScoresItsLength) {
  SetDifficulty(DifficultMode::easy);
  BoxBase* box = Box(0, 4.0f);
  ASSERT_TRUE(box->touchedBox(0, 0));
  // The container's drop and the length passed to longTouchedBox() must agree: 2 of 4 units leaves
  // the hold open, 4 of 4 ends it.
  container->transform().set_local_position({0, -2, 0});
  box->longTouchedBox(2.0f);
  EXPECT_FALSE(box->isEnded);
  container->transform().set_local_position({0, -4, 0});
  box->longTouchedBox(4.0f);  // the line has reached the top
  EXPECT_TRUE(box->isEnded);
  EXPECT_EQ(round->numbers.score, 3 + (1 + 2) + 0);  // ceil(4.0 / 1.6) + PERFECT of a run of 1
}

TEST_F(BoxWorld, HoldLengthUnitsAreClampedFromOneToTheMaximum) {
  const struct {
    float length;
    int units;
  } cases[] = {{2.8f, 1}, {4.0f, 2}, {8.0f, 3}, {16.0f, 3}, {0.0f, 1}};
  for (const auto& c : cases) EXPECT_EQ(BoxBase::calculateLength(c.length), c.units) << c.length;
}

TEST_F(BoxWorld, AccuracyIsCutToTwoDecimals) {
  // With no box passed yet, accuracy is 100 instead of a division by zero.
  EXPECT_FLOAT_EQ(round->GetAccuracy(), 100.0f);
  round->numbers.passedBoxCount = 400;
  round->numbers.missCount = 7;
  EXPECT_FLOAT_EQ(round->GetAccuracy(), 98.25f);
  round->numbers.passedBoxCount = 3;
  round->numbers.missCount = 1;
  // Two of three is 66.666..., which rounding would turn into 66.67.
  EXPECT_FLOAT_EQ(round->GetAccuracy(), 66.66f);
}

TEST_F(BoxWorld, AReusedBoxStartsWithNoLinksAndALeavingBoxUnlinksItself) {
  BoxBase* a = Box(5, 1.6f, 1);
  BoxBase* b = Box(6, 1.6f, 2);
  BoxBase* c = Box(7, 1.6f, 3);
  a->nextBox = engine::Handle<BoxBase>(b);
  b->previousBox = engine::Handle<BoxBase>(a);
  b->nextBox = engine::Handle<BoxBase>(c);
  c->previousBox = engine::Handle<BoxBase>(b);

  b->endMoving();  // back to its pool: nobody may point at it any more
  // The neighbours are not joined to each other: a ends up with no next box, not with c.
  EXPECT_FALSE(a->nextBox);
  EXPECT_FALSE(c->previousBox);
  EXPECT_FALSE(b->previousBox);
  EXPECT_FALSE(b->nextBox);

  c->nextBox = engine::Handle<BoxBase>(a);
  c->initBox(9, 1, 1, 0.2f, nullptr, nullptr, {0, 3, 0}, 1, 1, false, true);
  EXPECT_FALSE(c->nextBox);
  EXPECT_FALSE(c->previousBox);
}

TEST_F(BoxWorld, HeldNotesAreHandedOutOnce) {
  NoteList notes{NoteData(60, 1, 0, 0.1f, 0, 0), NoteData(62, 1, 0, 0.1f, 0, 2.0f)};
  BoxBase* box = Box(0, 4.0f);
  box->listNotes = &notes;
  ASSERT_TRUE(box->touchedBox(0, 0));
  // Asking at 0.5 yields the first note only, asking again yields nothing, and 2.5 reaches the
  // note at 2.0 without repeating the first.
  EXPECT_EQ(box->getListNotes(0.5f).size(), 1u);
  EXPECT_EQ(box->getListNotes(0.5f).size(), 0u);
  EXPECT_EQ(box->getListNotes(2.5f).size(), 1u);
}

}  // namespace
