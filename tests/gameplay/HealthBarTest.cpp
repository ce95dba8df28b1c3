/*
 * Checks the health bar's arithmetic, its tweened fill and slider, its portraits and its death
 * event. The fixture builds a bar and a map with two singers, and counts deaths through onDie.
 * Health is the player's share of MAX_HEALTH, while the fill shows the opponent's, so the two move
 * in opposite directions. The tuning values are static and shared by the tests, so the fixture
 * puts them back when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/Character.h"
#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr float FRAME = 1.0f / 60;

// The two paths differ by the "_die" suffix alone, which is how the portrait tests tell which
// state is shown.
Character* singer(const std::string& name) {
  auto* c = engine::create_node(name)->add_component<Character>();
  c->icon.path = "Pictures/" + name + ".png";
  c->iconDie.path = "Pictures/" + name + "_die.png";
  return c;
}

struct HealthBarTest : ::testing::Test {
  HealthBarTest() {
    engine::Node* canvas = engine::create_node("Canvas");
    canvas->make_rect_transform();
    canvas->add_component<engine::Canvas>();
    bar = BuildHealthBar(canvas);
    map = engine::create_node("Map")->add_component<MapData>();
    map->myPlayer = engine::Handle<Character>(singer("me"));
    map->opPlayer = engine::Handle<Character>(singer("op"));
    bar->onDie.add([this] { ++deaths; });
  }
  // Runs after a failed assertion too, so changed tuning values do not leak into the next test.
  ~HealthBarTest() override {
    GameConstants::MAX_HEALTH = 30;
    GameConstants::HEALTH_INCREASE = 1;
    GameConstants::HEALTH_DECREASE = 2;
  }
  std::string mine() const { return bar->myIcon->sprite.path; }
  std::string theirs() const { return bar->opIcon->sprite.path; }

  engine::Engine eng;
  HealthBar* bar = nullptr;
  MapData* map = nullptr;
  int deaths = 0;
};

TEST_F(HealthBarTest, ARoundStartsAtHalfAndTheBarTweensToTheShares) {
  bar->Reset(map);
  EXPECT_EQ(bar->health, 15);
  bar->Decrease(3);  // 15 - 6 = 9: the opponent holds 21 of 30
  eng.step_frames(10, FRAME);
  EXPECT_GT(bar->fillImage->fill_amount, 0.5f) << "under way";
  EXPECT_LT(bar->fillImage->fill_amount, 0.7f);
  // 35 frames in all, about 0.58 s, by which time the tween has ended: the fill rests on the
  // opponent's 21/30 and the slider on the player's 9/30.
  eng.step_frames(25, FRAME);
  EXPECT_FLOAT_EQ(bar->fillImage->fill_amount, 0.7f);
  EXPECT_FLOAT_EQ(bar->iconSlider->value(), 0.3f);
}

TEST_F(HealthBarTest, RaisesAndLowersByTheTunedAmountsWithinTheScale) {
  struct Case {
    int start, increaseBy, decreaseBy, inc, dec, expected;
  };
  // For instance {15, 3, 0, 2, 2, 21} raises by 3 steps of 2, {29, 5, ...} would reach 34 and
  // stops at 30, and {3, 0, 1, 1, 5, 0} would reach -2 and stops at 0. A decrease of 0 per step
  // leaves 15 unchanged.
  const std::vector<Case> cases = {
      {15, 1, 0, 1, 2, 16}, {15, 0, 1, 1, 2, 13}, {15, 3, 0, 2, 2, 21}, {29, 5, 0, 1, 2, 30},
      {30, 1, 0, 1, 2, 30}, {3, 0, 1, 1, 5, 0},   {15, 0, 2, 1, 0, 15},
  };
  for (const Case& c : cases) {
    GameConstants::HEALTH_INCREASE = c.inc;
    GameConstants::HEALTH_DECREASE = c.dec;
    bar->health = c.start;
    if (c.increaseBy) bar->Increase(c.increaseBy);
    if (c.decreaseBy) bar->Decrease(c.decreaseBy);
    EXPECT_EQ(bar->health, c.expected) << "from " << c.start;
  }
  GameConstants::HEALTH_INCREASE = 1;
  GameConstants::HEALTH_DECREASE = 2;
  bar->health = 15;
  bar->Increase(1 << 30);  // no overflow past the top
  EXPECT_EQ(bar->health, 30);
  // With HEALTH_DECREASE at 2 this asks for 2^31, one more than a 32-bit int can hold, and must
  // still end at 0 rather than wrap.
  bar->Decrease(1 << 30);
  EXPECT_EQ(bar->health, 0);
}

TEST_F(HealthBarTest, SinglemissesDrainTheBarAndTheDeathComesOnceAtZero) {
  bar->Reset(map);
  // Seven misses at 2 each take 15 down to 1, so the eighth is the one that reaches 0.
  for (int miss = 1; miss <= 7; ++miss) bar->Decrease(1);
  EXPECT_EQ(bar->health, 1);
  EXPECT_EQ(deaths, 0);
  bar->Decrease(1);
  EXPECT_EQ(bar->health, 0);
  EXPECT_EQ(deaths, 1);
  bar->Increase(0);
  EXPECT_EQ(deaths, 1) << "only a decrease raises the death";
  bar->Decrease(1);
  EXPECT_EQ(bar->health, 0);
  EXPECT_EQ(deaths, 2) << "a further miss at 0 is another death for the round to ignore";
}

TEST_F(HealthBarTest, TheDeathIsHeardBeforeTheBarMoves) {
  bar->Reset(map);
  // Lets any tween begun by Reset finish, so one seen at the death could come only from the
  // decrease below.
  eng.step_frames(40, FRAME);
  bar->health = 1;
  // Starts as true, so the test also fails if the handler is never called.
  bool tweeningAtDeath = true;
  bar->onDie.add([&] { tweeningAtDeath = engine::is_tweening(bar->fillImage.get()); });
  bar->Decrease(1);
  EXPECT_FALSE(tweeningAtDeath);
  EXPECT_TRUE(engine::is_tweening(bar->fillImage.get()));
}

// The player's portrait changes at or below a quarter and the opponent's at or above three
// quarters, both rounded down. For 30 the limits are 7 and 90 / 4 = 22; for 31 they are 7 and 93 /
// 4 = 23. Dividing before multiplying would give 21 both times.
TEST_F(HealthBarTest, PortraitsFollowTheQuarters) {
  bar->Reset(map);
  struct Case {
    int health;
    const char* mine;
    const char* theirs;
  };
  for (const Case& c : {Case{0, "me_die", "op"}, Case{7, "me_die", "op"}, Case{8, "me", "op"}, Case{21, "me", "op"},
                        Case{22, "me", "op_die"}, Case{30, "me", "op_die"}}) {
    bar->health = c.health;
    // Health is assigned directly here, so the bar has to be told to redraw.
    bar->UpdateBar();
    EXPECT_EQ(mine(), std::string("Pictures/") + c.mine + ".png") << c.health;
    EXPECT_EQ(theirs(), std::string("Pictures/") + c.theirs + ".png") << c.health;
  }
  GameConstants::MAX_HEALTH = 31;
  bar->Reset(map);
  EXPECT_EQ(bar->health, 15);
  for (const Case& c : {Case{7, "me_die", "op"}, Case{8, "me", "op"}, Case{22, "me", "op"}, Case{23, "me", "op_die"}}) {
    bar->health = c.health;
    bar->UpdateBar();
    EXPECT_EQ(mine(), std::string("Pictures/") + c.mine + ".png") << c.health << " of 31";
    EXPECT_EQ(theirs(), std::string("Pictures/") + c.theirs + ".png") << c.health << " of 31";
  }
}

TEST_F(HealthBarTest, AMaximumOfZeroFallsBackToTheDefaultWithAWarning) {
  // Either value falls back to 30: the start is 15, one miss leaves 13, and the opponent holds 17
  // of 30.
  for (int bad : {0, -4}) {
    GameConstants::MAX_HEALTH = bad;
    LogCapture log;
    bar->Reset(map);
    EXPECT_EQ(bar->health, 15) << bad;
    bar->Decrease(1);
    EXPECT_EQ(bar->health, 13) << bad;
    EXPECT_FLOAT_EQ(bar->OpponentShare(), 17.0f / 30.0f);
    EXPECT_GE(log.count(LogLevel::WARNING, "MAX_HEALTH"), 1) << bad;
    eng.step_frames(40, FRAME);
    EXPECT_FLOAT_EQ(bar->fillImage->fill_amount, 17.0f / 30.0f) << "a real number, not NaN";
  }
}

TEST_F(HealthBarTest, WithoutAMapThePortraitsStayAsTheyAre) {
  bar->Reset(nullptr);
  // Brings health to 1, deep in the lowest quarter, where a map's portrait would have changed.
  bar->Decrease(7);
  EXPECT_TRUE(mine().empty());
  EXPECT_EQ(bar->myIcon->color.a, 0.0f) << "an empty portrait draws nothing";
}

}  // namespace
