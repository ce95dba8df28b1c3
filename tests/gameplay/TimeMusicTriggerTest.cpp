/*
 * Checks when a TimeMusicTrigger fires its list of DoTrigger objects, using a fake round whose
 * music reports a song time set by the test. The round counts only once it is passed to SetLive,
 * so each test chooses whether and when the trigger can see a song. Time moves by setting songTime
 * and then stepping a frame, since the trigger acts during frames.
 */
#include <gtest/gtest.h>

#include "audio/AudioWorld.h"
#include "audio/MusicController.h"
#include "gameplay/TimeMusicTrigger.h"

using audiotest::FakeRound;

namespace {

// A music controller whose song time the test sets.
class ScriptedMusic : public MusicController {
 public:
  float songTime = 0;
  float GetCurrentTimePlay() override { return songTime; }
};

class CountingTrigger : public DoTrigger {
 public:
  int fired = 0;
  int* order = nullptr;
  int firedAt = -1;
  void Trigger() override {
    ++fired;
    if (order) firedAt = (*order)++;
  }
};

class TimeMusicTriggerTest : public ::testing::Test {
 protected:
  TimeMusicTriggerTest() {
    // The live round is set through a static call and can outlast a fixture, so each test starts
    // by clearing it.
    IGameController::SetLive(nullptr);
    engine::Node* roundNode = engine::create_node("Round");
    round = roundNode->add_component<FakeRound>();
    music = roundNode->add_component<ScriptedMusic>();
    round->music = music;
    a = engine::create_node("A")->add_component<CountingTrigger>();
    b = engine::create_node("B")->add_component<CountingTrigger>();
    // Both share one counter, so firedAt gives the place in the firing order: 0 for the first, 1
    // for the second.
    a->order = b->order = &order;
  }
  engine::Engine eng;
  FakeRound* round = nullptr;
  ScriptedMusic* music = nullptr;
  CountingTrigger *a = nullptr, *b = nullptr;
  int order = 0;
};

TEST_F(TimeMusicTriggerTest, FiresOnceInOrderWhenTheSongPassesItsTime) {
  IGameController::SetLive(round);
  // The list is b then a, the reverse of their creation, so the order seen must come from the
  // list.
  auto* trigger =
      engine::create_node("T")->add_component<TimeMusicTrigger>(0.0f, std::vector<engine::Handle<DoTrigger>>{b, a});
  eng.step_frames(3);
  EXPECT_FALSE(trigger->isTriggered) << "a song time equal to the trigger time does not fire";
  music->songTime = 0.01f;
  eng.step_frames(1);
  EXPECT_TRUE(trigger->isTriggered);
  EXPECT_EQ(b->firedAt, 0);
  EXPECT_EQ(a->firedAt, 1);
  // Seeking back and playing past the time again does not fire it again.
  music->songTime = 0;
  eng.step_frames(1);
  music->songTime = 5;
  eng.step_frames(1);
  EXPECT_EQ(a->fired, 1);
  EXPECT_EQ(b->fired, 1);
}

TEST_F(TimeMusicTriggerTest, WithoutALiveRoundItNeverFires) {
  auto* trigger =
      engine::create_node("T")->add_component<TimeMusicTrigger>(1.0f, std::vector<engine::Handle<DoTrigger>>{a});
  music->songTime = 10;
  eng.step_frames(5);
  EXPECT_FALSE(trigger->isTriggered);
  IGameController::SetLive(round);
  // Destroyed before any frame runs with it live, so the trigger never gets to see song time 10.
  engine::destroy(round->node());
  eng.step_frames(5);
  EXPECT_FALSE(trigger->isTriggered) << "a destroyed round reads as none";
  EXPECT_EQ(a->fired, 0);
}

TEST_F(TimeMusicTriggerTest, AnEmptyOrDeadListOnlyMarksItFired) {
  IGameController::SetLive(round);
  auto* empty =
      engine::create_node("T")->add_component<TimeMusicTrigger>(1.0f, std::vector<engine::Handle<DoTrigger>>{});
  auto* gone =
      engine::create_node("U")->add_component<TimeMusicTrigger>(1.0f, std::vector<engine::Handle<DoTrigger>>{a, b});
  // Only a is destroyed; b stays in the same list and must still fire.
  engine::destroy(a->node());
  music->songTime = 2;
  eng.step_frames(1);
  EXPECT_TRUE(empty->isTriggered);
  EXPECT_TRUE(gone->isTriggered);
  EXPECT_EQ(b->fired, 1);
}

}  // namespace
