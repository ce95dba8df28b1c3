/*
 * Runs the autoplay against a list of falling notes and reads the touches it feeds into the input.
 * The field computes each note's distance from the engine clock, so notes move as frames are run.
 * The tests compare the distance at the moment of a press, or the time a touch stays down, with
 * what the note's speed, offset and hold length call for.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "gameplay/LaneAutoplay.h"
#include "gameplay/LaneKeys.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr float SPEED = 8;

// Notes falling at SPEED from their start distance, as the game would list them.
struct Field {
  struct Note {
    int64_t id;
    int lane;
    float start;  // distance above the line at time 0
    float hold;
    bool listed = true;
  };
  std::vector<Note> notes;
  // Must be set before a frame is run, since Distance reads the clock through it.
  engine::Engine* eng = nullptr;
  float Distance(const Note& n) const { return n.start - SPEED * eng->clock().time(); }
  void Fill(std::vector<AutoplayTarget>& out) const {
    for (const Note& n : notes)
      if (n.listed) out.push_back({n.id, n.lane, Distance(n), SPEED, n.hold});
  }
};

class LaneAutoplayTest : public ::testing::Test {
 protected:
  LaneAutoplayTest() {
    engine::install_ui(eng);
    field.eng = &eng;
  }
  // Runs frames until an autoplay touch begins; its frame's note distance, or nothing.
  std::optional<float> RunUntilPressed(const Field::Note& note, int frames = 600) {
    // The default 600 frames are 10 s, or 80 units of fall, well beyond the start distances used
    // here.
    for (int i = 0; i < frames; ++i) {
      eng.frame(DT);
      for (const engine::Touch& t : engine::Input::current()->touches())
        if (t.phase == engine::TouchPhase::BEGAN && t.id >= LaneAutoplay::FIRST_TOUCH_ID) return field.Distance(note);
    }
    return std::nullopt;
  }
  LaneAutoplay::LanePlace Place() const {
    return [this](int lane) { return lanes.LanePosition(lane); };
  }
  engine::Engine eng;
  Field field;
  LaneKeys lanes;
};

// At 8 units a second a frame covers about 0.133 units, so a press on the first frame at or past
// the line lies between -0.133 and 0. The small tolerance absorbs float error.
TEST_F(LaneAutoplayTest, ATapIsPressedOnTheFrameItReachesTheLineOnceAtItsLane) {
  field.notes.push_back({1, 2, 10.0f, 0});
  LaneAutoplay autoplay(
      eng, [this](auto& out) { field.Fill(out); }, Place());
  const auto distance = RunUntilPressed(field.notes[0]);
  ASSERT_TRUE(distance);
  EXPECT_LE(*distance, 0.0f);
  EXPECT_GT(*distance, -SPEED * DT - 1e-4f);
  const engine::Touch& touch = engine::Input::current()->touches().front();
  EXPECT_EQ(touch.position, lanes.LanePosition(2));
  eng.frame(DT);
  EXPECT_EQ(engine::Input::current()->touches().front().phase, engine::TouchPhase::ENDED);
  // The note is still listed after its tap, so the count stays at 1 only if a note is not pressed
  // twice.
  eng.step_frames(30);
  EXPECT_EQ(autoplay.presses(), 1);
}

class LaneAutoplayOffsetTest : public LaneAutoplayTest, public ::testing::WithParamInterface<float> {};

TEST_P(LaneAutoplayOffsetTest, PressesThatMuchLateOrEarly) {
  const float offsetMs = GetParam();
  field.notes.push_back({1, 0, 10.0f, 0});
  LaneAutoplay autoplay(
      eng, [this](auto& out) { field.Fill(out); }, Place(), offsetMs);
  const auto distance = RunUntilPressed(field.notes[0]);
  ASSERT_TRUE(distance);
  // A positive offset presses late, below the line: 400 ms gives -3.2 units, and -100 ms gives 0.8
  // units above it.
  const float aim = -SPEED * offsetMs / 1000.0f;
  EXPECT_LE(*distance, aim + 1e-4f);
  EXPECT_GT(*distance, aim - SPEED * DT - 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LaneAutoplayOffsetTest, ::testing::Values(-100.0f, 150.0f, 400.0f));

TEST_F(LaneAutoplayTest, AHoldLastsUntilItsEndReachesTheLineOrTheNoteGoes) {
  field.notes.push_back({1, 1, 2.0f, 4.0f});   // ends 4 units after its origin passes
  field.notes.push_back({2, 3, 20.0f, 8.0f});  // taken off the list while held
  LaneAutoplay autoplay(
      eng, [this](auto& out) { field.Fill(out); }, Place());
  auto heldIn = [this](int lane) {
    // A touch that has just ended is still in the list for a frame, so its phase is checked as
    // well.
    for (const engine::Touch& t : engine::Input::current()->touches())
      if (t.position == lanes.LanePosition(lane) && t.phase != engine::TouchPhase::ENDED) return true;
    return false;
  };
  ASSERT_TRUE(RunUntilPressed(field.notes[0]));
  // The first note arrives at 0.25 s and its end at 0.75 s; the touch must be down on every frame
  // between and up on the frame the end arrives.
  while (field.Distance(field.notes[0]) + 4.0f > 0) {
    EXPECT_TRUE(heldIn(1)) << "released with " << field.Distance(field.notes[0]) + 4.0f << " units to go";
    eng.frame(DT);
  }
  EXPECT_FALSE(heldIn(1));

  while (field.Distance(field.notes[1]) > -1.0f) eng.frame(DT);
  EXPECT_TRUE(heldIn(3));
  // Only about 1 of its 8 units has passed, so a release now can come only from the note leaving
  // the list.
  field.notes[1].listed = false;  // the game ended it
  eng.step_frames(2);
  EXPECT_FALSE(heldIn(3));
  EXPECT_EQ(autoplay.holds(), 2);
}

}  // namespace
