// The countdown on a driven clock: each case starts a count and steps frames of one length.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "gameplay/TimeCountDown.h"

namespace {

struct CountDownWorld {
  CountDownWorld() {
    engine::Node* node = engine::create_node("Timer");
    label = node->add_component<engine::Text>();
    timer = node->add_component<TimeCountDown>();
  }
  engine::Engine eng;
  engine::Text* label = nullptr;
  TimeCountDown* timer = nullptr;
};

struct Case {
  const char* name;
  int seconds;
  float frame;                // seconds per frame
  float runFor;               // seconds of frames to run
  std::vector<int> reported;  // onSecondChanged, in order
  int finishes;               // onFinished calls
  float finishedBy;           // the finish came no later than this (when finishes > 0)
  std::string label;          // at the end
};

class CountDownCases : public ::testing::TestWithParam<Case> {};

TEST_P(CountDownCases, ReportsEachNewWholeSecondAndFinishesOnceBelowZero) {
  const Case& c = GetParam();
  CountDownWorld w;
  w.eng.frame(c.frame);  // the timer starts and finds its label
  std::vector<int> reported;
  int finishes = 0;
  float finishedAt = -1;
  w.timer->StartRun(
      c.seconds,
      [&](bool flag) {
        EXPECT_TRUE(flag);
        ++finishes;
        finishedAt = w.eng.clock().unscaled_time();
      },
      [&](int second) { reported.push_back(second); });
  EXPECT_EQ(w.label->text, std::to_string(c.seconds)) << "shown at once";
  const float start = w.eng.clock().unscaled_time();
  const int frames = c.frame > 0 ? static_cast<int>(std::lround(c.runFor / c.frame)) : 1000;
  for (int i = 0; i < frames; ++i) w.eng.frame(c.frame);

  EXPECT_EQ(reported, c.reported);
  EXPECT_EQ(finishes, c.finishes);
  if (c.finishes > 0) {
    EXPECT_LE(finishedAt - start, c.finishedBy + 1e-3f);
  }
  EXPECT_EQ(w.label->text, c.label);
  EXPECT_TRUE(std::isfinite(w.timer->time));
  EXPECT_EQ(w.timer->isRunning, c.finishes == 0);
}

INSTANTIATE_TEST_SUITE_P(DrivenClock, CountDownCases,
                         ::testing::Values(
                             // Frames of 0.07 s: each tick comes 1.05 s after the last, so the fifth takes the time
                             // to -0.25 and the finish is the next frame.
                             Case{"LateFrames", 5, 0.07f, 6.0f, {4, 3, 2, 1, 0}, 1, 5.4f, "0"},
                             // Ticks land exactly on the second: the fifth leaves 0, a sixth takes it to -1.
                             Case{"ExactQuarterSecondFrames", 5, 0.25f, 8.0f, {4, 3, 2, 1, 0, -1}, 1, 6.3f, "-1"},
                             // A count of 0 is not below zero yet: one tick to -1, then the finish.
                             Case{"ZeroSeconds", 0, 1.0f / 60, 2.0f, {-1}, 1, 1.1f, "-1"},
                             Case{"NegativeFinishesAtOnce", -2, 1.0f / 60, 0.5f, {}, 1, 0.02f, "-2"},
                             // Each tick takes all the real time since the last (1.2 s here): 0 is skipped.
                             Case{"LongFramesSkipASecond", 5, 0.3f, 7.0f, {4, 3, 2, 1, -1}, 1, 6.35f, "-1"},
                             // Frames of no time: no tick, no finish, nothing that is not a number.
                             Case{"FrameTimeZero", 5, 0.0f, 0.0f, {}, 0, 0, "5"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TimeCountDown, ASceneTimeStartsFromItsWholeSecondsOnTheFirstFrame) {
  CountDownWorld w;
  w.timer->time = 7.8f;
  w.eng.frame(1.0f / 60);
  EXPECT_TRUE(w.timer->isRunning);
  EXPECT_EQ(w.label->text, "7");
  EXPECT_EQ(w.timer->lastWholeSecond, 7);
}

TEST(TimeCountDown, WithUpdateTextOffTheLabelKeepsItsTextWhileTheActionsGoOn) {
  CountDownWorld w;
  w.eng.frame(1.0f / 60);
  std::vector<int> reported;
  bool finished = false;
  w.timer->StartRun(
      2, [&](bool) { finished = true; }, [&](int s) { reported.push_back(s); });
  w.timer->setUpdateTextFlag(false);
  w.timer->setText("Wait");
  w.eng.step_frames(200, 1.0f / 60);
  EXPECT_EQ(w.label->text, "Wait");
  EXPECT_EQ(reported, (std::vector<int>{1, 0}));
  EXPECT_TRUE(finished);
}

TEST(TimeCountDown, TheDurationFormatAndTheFixedTexts) {
  CountDownWorld w;
  w.eng.frame(1.0f / 60);
  w.timer->isTimeFormat = true;
  w.timer->prefixTxt = "Còn ";
  w.timer->endTxt = "!";
  w.timer->StartRun(3725, nullptr, nullptr);
  EXPECT_EQ(w.label->text, "Còn 1h 2m 5sec!");
}

TEST(TimeCountDown, StopHoldsTheCountAndStartRunStartsItAgain) {
  CountDownWorld w;
  w.eng.frame(1.0f / 60);
  int finishes = 0;
  w.timer->StartRun(
      1, [&](bool) { ++finishes; }, nullptr);
  w.timer->Stop();
  w.eng.step_frames(300, 1.0f / 60);
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(w.label->text, "1");
  w.timer->StartRun(
      1, [&](bool) { ++finishes; }, nullptr);
  w.eng.step_frames(300, 1.0f / 60);
  EXPECT_EQ(finishes, 1);
}

TEST(TimeCountDown, GetTimeTruncatesTowardZeroAndNeverConvertsOutOfRange) {
  struct Row {
    float time;
    int expected;
  };
  const Row rows[] = {{0.4f, 0}, {-0.2f, 0}, {3.9f, 3}, {-3.9f, -3}, {NAN, 0}, {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
  CountDownWorld w;
  for (const Row& row : rows) {
    w.timer->time = row.time;
    EXPECT_EQ(w.timer->GetTime(), row.expected) << row.time;
  }
  EXPECT_EQ(TimeCountDown::WholeSecondsUp(0.4f), 1);
  EXPECT_EQ(TimeCountDown::WholeSecondsUp(-0.2f), 0);
  EXPECT_EQ(TimeCountDown::WholeSecondsUp(INFINITY), INT_MAX);
}

TEST(TimeCountDown, ATimeThatIsNotANumberFinishesInsteadOfCountingForever) {
  CountDownWorld w;
  w.eng.frame(1.0f / 60);
  int finishes = 0;
  w.timer->StartRun(
      5, [&](bool) { ++finishes; }, nullptr);
  w.timer->time = NAN;
  w.eng.step_frames(3, 1.0f / 60);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(w.timer->isRunning);
}

}  // namespace
