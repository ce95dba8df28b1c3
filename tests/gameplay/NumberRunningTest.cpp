// The running number on a driven clock: each case starts a run after a frame of one length and
// records the label frame by frame until the run ends.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "gameplay/NumberRunning.h"

namespace {

struct RunWorld {
  RunWorld() {
    engine::Node* node = engine::create_node("Number");
    label = node->add_component<engine::Text>();
    number = node->add_component<NumberRunning>();
  }
  // Frames until the run ends (at most `limit`), recording the label after each.
  std::vector<std::string> Run(float frame, int limit = 10000) {
    std::vector<std::string> shown;
    while (number->isRunning && static_cast<int>(shown.size()) < limit) {
      eng.frame(frame);
      shown.push_back(label->text);
    }
    return shown;
  }
  engine::Engine eng;
  engine::Text* label = nullptr;
  NumberRunning* number = nullptr;
};

struct Case {
  const char* name;
  double from, to;
  float duration;
  float frame;  // the frame before the start, which measures the run, and every frame after
  int step;
  int frames;
  const char* first;
};

class RunCases : public ::testing::TestWithParam<Case> {};

TEST_P(RunCases, StepsByTheTruncatedShareAndEndsExactlyOnTheTarget) {
  const Case& c = GetParam();
  RunWorld w;
  w.eng.frame(c.frame);
  int done = 0;
  w.number->startRun(c.from, c.to, c.duration, [&] {
    ++done;
    EXPECT_FALSE(w.number->isRunning) << "the end action comes with the last frame";
  });
  EXPECT_EQ(w.number->stepPerFrame, c.step);
  const std::vector<std::string> shown = w.Run(c.frame);

  ASSERT_EQ(static_cast<int>(shown.size()), c.frames);
  EXPECT_EQ(shown.front(), c.first) << "the first frame already shows the first step";
  char last[64];
  std::snprintf(last, sizeof last, "%.0f", c.to);
  EXPECT_EQ(shown.back(), last) << "the last frame shows the target exactly";
  EXPECT_EQ(done, 1);
  // Every frame before the last moves by the step and stays short of the target.
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    const double value = std::stod(shown[i]);
    EXPECT_DOUBLE_EQ(value, c.from + static_cast<double>(c.step) * static_cast<double>(i + 1)) << i;
    EXPECT_TRUE(c.step > 0 ? value < c.to : value > c.to) << i;
  }
  EXPECT_TRUE(std::isfinite(w.number->numFrom));
}

INSTANTIATE_TEST_SUITE_P(DrivenClock, RunCases,
                         ::testing::Values(
                             // 100 / 30 frames truncates to 3: 3, 6, ..., 99, then 100: 34 frames for 30 asked.
                             Case{"UpBy3At60", 0, 100, 0.5f, 1.0f / 60, 3, 34, "3"},
                             Case{"DownBy3At60", 100, 0, 0.5f, 1.0f / 60, -3, 34, "97"},
                             // A difference smaller than the frame count runs one unit a frame.
                             Case{"OneUnitAFrame", 0, 10, 0.5f, 1.0f / 60, 1, 10, "1"},
                             Case{"OneStepApart", 5, 6, 0.5f, 1.0f / 60, 1, 1, "6"},
                             Case{"AScoreOverOneSecond", 0, 158, 1.0f, 1.0f / 60, 2, 79, "2"},
                             // No time to run in: one frame, straight to the target.
                             Case{"DurationZero", 0, 100, 0.0f, 1.0f / 60, 100, 1, "100"},
                             Case{"NegativeDuration", 0, 100, -1.0f, 1.0f / 60, 100, 1, "100"},
                             // A frame of no time cannot measure the run: it is measured at 60 frames a second.
                             Case{"FrameTimeZero", 0, 100, 0.5f, 0.0f, 3, 34, "3"},
                             Case{"DurationAndFrameTimeZero", 0, 100, 0.0f, 0.0f, 100, 1, "100"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(NumberRunning, ARunToItsOwnStartRunsTheActionAtOnceAndOnlyOnce) {
  RunWorld w;
  w.eng.frame(1.0f / 60);
  int done = 0;
  w.number->startRun(7, 7, 0.5f, [&] { ++done; });
  EXPECT_EQ(done, 1) << "inside the call";
  EXPECT_EQ(w.Run(1.0f / 60), std::vector<std::string>{"7"});
  EXPECT_EQ(done, 1);
}

TEST(NumberRunning, PrefixValueAndSuffixAreJoinedWithNothingBetween) {
  RunWorld w;
  w.eng.frame(1.0f / 60);
  w.number->isDotFormat = true;
  w.number->setPrefix("#");
  w.number->setSuffix("/1,234");
  w.number->startRun(12345, 12345, 0.5f);
  EXPECT_EQ(w.Run(1.0f / 60), std::vector<std::string>{"#12,345/1,234"});
  w.number->isDotFormat = false;
  w.number->prefix = w.number->suffix = "";
  w.number->startRun(12.5, 12.5, 0.5f);
  EXPECT_EQ(w.Run(1.0f / 60), std::vector<std::string>{"12.5"});
}

TEST(NumberRunning, ANewRunReplacesTheOldOneWithoutItsEndAction) {
  RunWorld w;
  w.eng.frame(1.0f / 60);
  int oldDone = 0, newDone = 0;
  w.number->startRun(0, 100, 0.5f, [&] { ++oldDone; });
  w.eng.step_frames(3, 1.0f / 60);
  w.number->startRun(50, 40, 0.5f, [&] { ++newDone; });
  const std::vector<std::string> shown = w.Run(1.0f / 60);
  EXPECT_EQ(shown.back(), "40");
  EXPECT_EQ(oldDone, 0);
  EXPECT_EQ(newDone, 1);
}

TEST(NumberRunning, SetTextShowsAsItIsUntilARunWritesOverIt) {
  RunWorld w;
  w.eng.frame(1.0f / 60);
  w.number->setText("...");
  w.eng.step_frames(5, 1.0f / 60);
  EXPECT_EQ(w.label->text, "...");
  w.number->startRun(1, 3, 0.5f);
  w.eng.frame(1.0f / 60);
  EXPECT_EQ(w.label->text, "2");
}

TEST(NumberRunning, StepsPastTheIntRangeOrFromValuesThatAreNotNumbersStayDefined) {
  EXPECT_EQ(NumberRunning::StepFor(0, 1e12, 0.5f, 1.0f / 60), INT_MAX);
  EXPECT_EQ(NumberRunning::StepFor(0, -1e12, 0.5f, 1.0f / 60), INT_MIN);
  EXPECT_EQ(NumberRunning::StepFor(0, 100, NAN, 1.0f / 60), 100);
  EXPECT_EQ(NumberRunning::StepFor(0, 100, 0.5f, NAN), 3);
  EXPECT_EQ(NumberRunning::StepFor(0, 100, INFINITY, 1.0f / 60), 1);

  RunWorld w;
  w.eng.frame(1.0f / 60);
  w.number->isDotFormat = true;
  w.number->startRun(0, 1e12, 0.5f);
  const std::vector<std::string> shown = w.Run(1.0f / 60);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "1,000,000,000,000");
  w.number->startRun(NAN, 5, 0.5f);
  EXPECT_EQ(w.Run(1.0f / 60), std::vector<std::string>{"5"});
  w.number->startRun(1, INFINITY, 0.5f);
  EXPECT_EQ(w.Run(1.0f / 60), std::vector<std::string>{"0"});
}

}  // namespace
