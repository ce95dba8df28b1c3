/*
 * Drives a ProgressBar on a running engine and reads back the size of the node it resizes and the
 * value it leaves in GamePrefs. Each test sets the bar's fields through MakeBar and then runs one
 * frame before it checks or updates anything, because the left pivot, the adopted save name and
 * the restored value are expected only after that frame. GamePrefs is shared between tests, so the
 * fixture opens an in-memory store before and after each one.
 */
#include <gtest/gtest.h>

#include "core/GamePrefs.h"
#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/transform.h"
#include "ui/ProgressBar.h"

namespace {

constexpr float FRAME = 1.0f / 60;

struct ProgressBarTest : ::testing::Test {
  void SetUp() override { GamePrefs().open_memory(); }
  void TearDown() override { GamePrefs().open_memory(); }
  ProgressBar* MakeBar(bool keep, const std::string& saveName = "") {
    engine::Node* holder = engine::create_node("Holder");
    bar = holder->create_child("StarBar");
    // The width of 300 is none of the widths expected later, so a passing width check proves that
    // the bar was resized; 40 is the height that must survive.
    bar->make_rect_transform().size_delta = {300, 40};
    auto* progress = holder->add_component<ProgressBar>();
    progress->progressBar = engine::Handle<engine::Node>(bar);
    progress->isSaveLastValue = keep;
    progress->saveName = saveName;
    return progress;
  }
  engine::Vec2 Size() const { return bar->rect_transform()->size_delta; }

  engine::Engine eng;
  engine::Node* bar = nullptr;
};

TEST_F(ProgressBarTest, TheWidthFollowsTheValueWithinItsBoundsAndTheHeightNeverChanges) {
  ProgressBar* progress = MakeBar(false);
  eng.frame(FRAME);
  EXPECT_FLOAT_EQ(bar->rect_transform()->pivot.x, 0.0f) << "grows from its left edge";
  struct Row {
    float value;
    float width;
  };
  // A full bar is 1080 wide, so 0.5 gives 540, while 0.01 would give 10.8 and is raised to the
  // minimum of 60. NAN has its own row because it fails every comparison and can slip through a
  // plain clamp.
  for (const Row row :
       {Row{0.5f, 540}, Row{0.01f, 60}, Row{0, 60}, Row{-1, 60}, Row{1, 1080}, Row{1.5f, 1080}, Row{NAN, 60}}) {
    progress->UpdateProgressStar(row.value, false);
    EXPECT_FLOAT_EQ(Size().x, row.width) << row.value;
    EXPECT_FLOAT_EQ(Size().y, 40);
  }
}

TEST_F(ProgressBarTest, AnAnimatedChangeTakesItsTimeAndTheValueIsKeptAtOnceUnclamped) {
  ProgressBar* progress = MakeBar(true, "week_stars");
  eng.frame(FRAME);
  progress->UpdateProgressStar(1.5f, true);
  EXPECT_FLOAT_EQ(GamePrefs().get_float("week_stars"), 1.5f) << "stored before the tween ends";
  // 60 frames are one second, with the tween still under way; 70 more make about 2.17 s, by when
  // it must have ended. The width stops at 1080 although 1.5 was stored.
  eng.step_frames(60, FRAME);
  EXPECT_GT(Size().x, 60);
  EXPECT_LT(Size().x, 1080);
  eng.step_frames(70, FRAME);
  EXPECT_FLOAT_EQ(Size().x, 1080);
  EXPECT_FLOAT_EQ(Size().y, 40);
}

TEST_F(ProgressBarTest, KeptUnderTheBarsNameTheBarComesBackAtItsLastValue) {
  // The value is stored before the bar exists, under the name of the node MakeBar creates, so the
  // first frame has to find it: 0.25 of 1080 is 270.
  GamePrefs().set_float("StarBar", 0.25f);
  ProgressBar* progress = MakeBar(true);
  eng.frame(FRAME);
  EXPECT_EQ(progress->saveName, "StarBar");
  EXPECT_FLOAT_EQ(progress->progress, 0.25f);
  EXPECT_FLOAT_EQ(Size().x, 270);
  progress->UpdateProgressStar(0.75f, false);
  EXPECT_FLOAT_EQ(GamePrefs().get_float("StarBar"), 0.75f);
}

TEST_F(ProgressBarTest, WithoutKeepingNothingIsStoredUntilSaveProgress) {
  ProgressBar* progress = MakeBar(false, "bar");
  eng.frame(FRAME);
  progress->UpdateProgressStar(0.4f, false);
  EXPECT_FALSE(GamePrefs().has("bar"));
  progress->SaveProgress();
  EXPECT_FLOAT_EQ(GamePrefs().get_float("bar"), 0.4f);
}

}  // namespace
