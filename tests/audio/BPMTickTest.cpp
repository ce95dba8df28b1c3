/*
 * Counts the beats that BPMTick sends to listener components and to its onBPMTick event while
 * frames are stepped by hand. At 120 beats a minute the period is 0.5 s, with a first beat in the
 * first frame, and the expected counts follow from this. Two kinds of listener are used: TickProbe
 * keeps its notes in itself, TickRecorder in a list that outlives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/BPMTick.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// A beat listener that notes the game time of each tick.
class TickProbe : public engine::Component, public ITick {
 public:
  std::vector<float> at;
  std::vector<int> tempos;
  void Tick(int bpm) override {
    // The time comes from the game clock, so it is the time of the frame that delivered the beat,
    // not the exact moment of the beat.
    at.push_back(engine::game_clock().time());
    tempos.push_back(bpm);
  }
};

// The engine member is built first, so it exists before listener creates any node.
struct BPMTickTest : ::testing::Test {
  engine::Engine eng;
  engine::Node* listener(const std::string& name, TickProbe** probe) {
    engine::Node* n = engine::create_node(name);
    *probe = n->add_component<TickProbe>();
    return n;
  }
};

TEST_F(BPMTickTest, TicksInTheFirstFrameThenAfterEachPeriod) {
  TickProbe* probe = nullptr;
  engine::Node* target = listener("dancer", &probe);
  engine::create_node("clock")->add_component<BPMTick>(120, std::vector<engine::Handle<engine::Node>>{target});
  // Frames of 0.03 s, so no frame ends right on a beat.
  eng.step_frames(60, 0.03f);
  // 60 frames of 0.03 s make 1.8 s, which holds the beats at 0, 0.5, 1.0 and 1.5 s but not the one
  // at 2.0 s.
  ASSERT_EQ(probe->at.size(), 4u);
  const float after[] = {0.0f, 0.5f, 1.0f, 1.5f};
  for (size_t i = 0; i < 4; ++i) {
    // A beat arrives in the first frame that ends after it: the one due at 0.5 s comes at 0.51 s,
    // as the frame before ended at 0.48 s.
    EXPECT_GT(probe->at[i], after[i]) << i;
    EXPECT_LE(probe->at[i] - 0.03f, after[i]) << i;
  }
  EXPECT_EQ(probe->tempos, std::vector<int>(4, 120));
}

TEST_F(BPMTickTest, TheListEndsAtItsFirstEmptyEntryAndListenersLeaveAtTheEnd) {
  TickProbe *a = nullptr, *c = nullptr;
  engine::Node* first = listener("a", &a);
  engine::Node* third = listener("c", &c);
  auto* clock = engine::create_node("clock")->add_component<BPMTick>(
      120, std::vector<engine::Handle<engine::Node>>{first, nullptr, third});
  int others = 0;
  clock->onBPMTick.add([&](int) { ++others; });
  eng.step_frames(40);
  // 40 frames are about 0.67 s: the first beat and the one at 0.5 s. The third entry is a valid
  // listener, but it stands behind the empty one and hears nothing.
  EXPECT_EQ(a->at.size(), 2u);
  EXPECT_TRUE(c->at.empty());
  EXPECT_EQ(others, 2);
  engine::destroy(clock->node());
  eng.step_frames(1);
  EXPECT_EQ(a->at.size(), 2u);
}

TEST_F(BPMTickTest, FollowsTheGameTimeScale) {
  struct Case {
    float scale;
    size_t beats;  // in 60 frames of 1/60 s
  };
  // At scale 2 the 60 frames cover 2 s of game time and so four beats. At scale 0 no game time
  // passes, and even the first beat stays away.
  for (Case c : {Case{1, 2}, Case{2, 4}, Case{0, 0}}) {
    // A new engine for each case starts the clock afresh and keeps the nodes of one case out of
    // the next.
    engine::Engine e;
    TickProbe* probe = nullptr;
    engine::Node* n = engine::create_node("dancer");
    probe = n->add_component<TickProbe>();
    e.clock().set_time_scale(c.scale);
    engine::create_node("clock")->add_component<BPMTick>(120, std::vector<engine::Handle<engine::Node>>{n});
    e.step_frames(60);
    EXPECT_EQ(probe->at.size(), c.beats) << "scale " << c.scale;
  }
}

TEST_F(BPMTickTest, ATempoOfZeroNeverTicksAndWarnsOnce) {
  TickProbe* probe = nullptr;
  engine::Node* target = listener("dancer", &probe);
  LogCapture log;
  engine::create_node("clock")->add_component<BPMTick>(0, std::vector<engine::Handle<engine::Node>>{target});
  eng.step_frames(120);
  EXPECT_TRUE(probe->at.empty());
  // Two seconds of frames give a single warning, so it is not repeated each frame.
  EXPECT_EQ(log.count(LogLevel::WARNING, "bpm 0"), 1);
}

// Notes each tick into a list the test owns, so what it got stays readable after it is freed.
class TickRecorder : public engine::Component, public ITick {
 public:
  std::vector<int>* ticks = nullptr;
  void Tick(int bpm) override {
    if (ticks) ticks->push_back(bpm);
  }
};

TEST_F(BPMTickTest, AListenerDestroyedFirstIsSkipped) {
  std::vector<int> goneTicks, stayingTicks;
  engine::Node* gone = engine::create_node("gone");
  gone->add_component<TickRecorder>()->ticks = &goneTicks;
  engine::Node* staying = engine::create_node("staying");
  staying->add_component<TickRecorder>()->ticks = &stayingTicks;
  // The listener to be destroyed comes first on purpose. Its entry must be passed over and not end
  // the list as a null entry does, or the one after it would stop ticking.
  auto* clock = engine::create_node("clock")->add_component<BPMTick>(
      120, std::vector<engine::Handle<engine::Node>>{gone, staying});
  int beats = 0;
  clock->onBPMTick.add([&](int) { ++beats; });
  eng.step_frames(2);
  ASSERT_EQ(goneTicks.size(), 1u);
  engine::destroy(gone);
  eng.step_frames(60);  // two more beats: at 0.5 s and 1.0 s
  EXPECT_EQ(goneTicks.size(), 1u) << "the clock called a listener that was destroyed";
  EXPECT_EQ(stayingTicks, (std::vector<int>{120, 120, 120})) << "the other listener must go on ticking";
  // One beat in the first frame and two after the listener is gone; the event fires on each,
  // whatever happens to the list.
  EXPECT_EQ(beats, 3);
}

}  // namespace
