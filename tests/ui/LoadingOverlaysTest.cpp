/*
 * Checks the percent counter and the two loading overlays by running the engine by hand in steps
 * of a sixtieth of a second, so a wait is a count of frames and does not depend on the machine's
 * speed. Overlay tests get the overlay from Instance(), start it, step frames, end it, and look at
 * the label, the alpha or the drawn rectangles between those steps. AlphaLoading is destroyed
 * after its finish, so tests that outlast it watch it through a handle, while SceneLoading is only
 * hidden and its pointer stays usable.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/ui_query.h"
#include "ui/AlphaLoading.h"
#include "ui/LoadingPercent.h"
#include "ui/SceneLoading.h"

namespace {

// The length of one step in seconds: 15 steps are 0.25 s and 60 are one second.
constexpr float FRAME = 1.0f / 60;

// Turns a label such as "45%" into 45 by checking and dropping its last character, so the percent
// can be compared as a number.
int shownPercent(const engine::Text* text) {
  std::string s = text->text;
  EXPECT_TRUE(!s.empty() && s.back() == '%') << s;
  s.pop_back();
  return std::stoi(s);
}

TEST(LoadingPercentTest, ClimbsByTheTableAndStopsAt99UntilItIsDone) {
  LoadingPercent p;
  // The pick is an index into the table of steps. Index 0 adds nothing, so a hundred calls leave
  // the percent at 0.
  p.SetPickForTests([] { return 0; });
  for (int i = 0; i < 100; ++i) p.Advance();
  EXPECT_EQ(p.percent, 0) << "13 of the 18 steps add nothing";
  // Index 17 is the last of the 18 steps and adds 5, so a single call goes from 0 to 5.
  p.SetPickForTests([] { return 17; });
  p.Advance();
  EXPECT_EQ(p.Text(), "5%");
  // 97 and a step of 5 would make 102. The cap turns that into 99, and the next call stays there.
  p.percent = 97;
  p.Advance();
  EXPECT_EQ(p.percent, 99);
  p.Advance();
  EXPECT_EQ(p.percent, 99);
  // Only the finish sets 100, and a later Advance must not pull it back to the cap of 99.
  p.percent = LoadingPercent::DONE;
  p.Advance();
  EXPECT_EQ(p.Text(), "100%");
}

struct AlphaLoadingTest : ::testing::Test {
  engine::Engine eng;
};

TEST_F(AlphaLoadingTest, FadesInOverHalfASecondAndOutThenGoesAway) {
  AlphaLoading* overlay = AlphaLoading::Instance();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(AlphaLoading::Instance(), overlay) << "one overlay while it lives";
  overlay->StartLoading();
  // 15 frames are 0.25 s, the middle of the fade. The wide band from 0.2 to 0.8 leaves room for a
  // curve that is not a straight line.
  eng.step_frames(15, FRAME);
  const float midway = overlay->bg->alpha();
  EXPECT_GT(midway, 0.2f);
  EXPECT_LT(midway, 0.8f);
  // 35 frames in all, about 0.58 s, are past the half second, so the fade has reached its end.
  eng.step_frames(20, FRAME);
  EXPECT_FLOAT_EQ(overlay->bg->alpha(), 1.0f);

  overlay->EndLoading();
  EXPECT_EQ(overlay->loadingText->text, "100%");
  // Taken while the overlay lives: once it is destroyed the raw pointer must not be followed, but
  // the handle can still be asked.
  const engine::Handle<AlphaLoading> old(overlay);
  // 8 frames are 0.13 s, inside the 0.2 s, so the overlay still exists and is partly faded. The 10
  // frames after them bring it to 0.3 s.
  eng.step_frames(8, FRAME);
  EXPECT_LT(old->bg->alpha(), 1.0f);
  eng.step_frames(10, FRAME);
  EXPECT_TRUE(old.is_none()) << "destroyed 0.2 s after the finish";
  AlphaLoading* fresh = AlphaLoading::Instance();
  ASSERT_NE(fresh, nullptr);
  // Handles are compared, not addresses, because a new object may be given the memory of the old
  // one.
  EXPECT_NE(engine::Handle<AlphaLoading>(fresh), old);
  EXPECT_EQ(fresh->progress.percent, 0);
}

TEST_F(AlphaLoadingTest, PercentStaysBelow100UntilTheFinishAndAReusedOverlayKeepsIt) {
  AlphaLoading* overlay = AlphaLoading::Instance();
  overlay->StartLoading();
  int last = 0;
  // Looks after each frame, not only at the end, so a single step down or an early 100 would be
  // noticed.
  for (int i = 0; i < 400; ++i) {
    eng.frame(FRAME);
    const int shown = shownPercent(overlay->loadingText.get());
    EXPECT_LE(shown, 99);
    EXPECT_GE(shown, last) << "the percent only climbs";
    last = shown;
  }
  EXPECT_EQ(last, 99) << "400 frames reach the cap";
  overlay->EndLoading();
  // Started again before it is gone: the same overlay, still showing its finish.
  AlphaLoading::Instance()->StartLoading();
  // One frame gives the percent a chance to move; a restart during the fade must leave the
  // finished text alone.
  eng.frame(FRAME);
  EXPECT_EQ(overlay->loadingText->text, "100%");
}

TEST_F(AlphaLoadingTest, MadeAndStartedInOneFrameItResetsOnItsFirstFrameWhileTheFadeGoesOn) {
  AlphaLoading* overlay = AlphaLoading::Instance();
  overlay->StartLoading();
  // Written after StartLoading but before the first frame, so a small value afterwards can only
  // come from the reset in that frame. The fade was already asked for and must not be lost with
  // it.
  overlay->elapsed = 5;
  eng.frame(FRAME);
  EXPECT_LT(overlay->elapsed, 0.1f) << "the start step reset the timer";
  eng.step_frames(40, FRAME);
  EXPECT_FLOAT_EQ(overlay->bg->alpha(), 1.0f);
}

TEST_F(AlphaLoadingTest, SurvivesSceneLoadsAndASecondOneDestroysItself) {
  engine::register_scene("AlphaLoadingTest", [] { engine::create_node("Stage"); });
  AlphaLoading* overlay = AlphaLoading::Instance();
  // Made past Instance(), which would have handed out the first overlay again.
  engine::instantiate(AlphaLoading::TEMPLATE_NAME, nullptr);
  ASSERT_TRUE(eng.tree().load_scene_now("AlphaLoadingTest"));
  eng.frame(FRAME);
  EXPECT_EQ(AlphaLoading::Current(), overlay);
  EXPECT_EQ(eng.tree().find_components<AlphaLoading>().size(), 1u);
}

TEST_F(AlphaLoadingTest, AnOverlayNobodyEndsFinishesItselfAfterItsLimit) {
  AlphaLoading* overlay = AlphaLoading::Instance();
  overlay->maxTimeDestroy = 1;
  overlay->StartLoading();
  const engine::Handle<AlphaLoading> handle(overlay);
  // 55 frames are 0.92 s, just short of the limit of 1 s. With 30 more it is 1.42 s, enough for
  // the limit and the 0.2 s fade after it.
  eng.step_frames(55, FRAME);
  EXPECT_FALSE(handle.is_none());
  eng.step_frames(30, FRAME);
  EXPECT_TRUE(handle.is_none());
}

// The overlay of a download as a player sees it at the four window sizes: the bar's fill is the
// share its percent says, the bar and its texts stay inside the window and apart; when the
// download fails or is cancelled half-way, it fades out with what arrived, not with "100%".
TEST_F(AlphaLoadingTest, ADownloadsBarMatchesItsPercentAtFourSizesAndAnUnfinishedOneFadesWithWhatArrived) {
  for (const engine::Vec2 size : {engine::Vec2{720, 1280}, {1080, 2340}, {768, 1024}, {1280, 720}}) {
    const std::string at = std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
    engine::Screen::set_size(static_cast<int>(size.x), static_cast<int>(size.y));
    AlphaLoading* overlay = AlphaLoading::Instance();
    ASSERT_NE(overlay, nullptr);
    overlay->StartLoading();
    // Two thirds of a second, so the fade-in is over before anything is measured.
    eng.step_frames(40, FRAME);
    for (float fraction : {0.0f, 0.45f, 1.0f}) {
      overlay->ShowProgress(fraction);
      eng.step_frames(20, FRAME);  // past the bar's own animation
      // The three optionals must be found among the drawn nodes. The fill starts at 0 instead, so
      // an undrawn fill counts as an empty bar, which is right for fraction 0.
      std::optional<engine::ScreenRect> bar, percent, hint;
      float filled = 0;
      for (const engine::DrawnNode& d : engine::drawn_nodes()) {
        if (d.path.ends_with("/DownloadBar")) bar = d.rect;
        if (d.path.ends_with("/DownloadBar/Fill")) filled = d.rect.w;
        if (d.path.ends_with("/LoadingText")) percent = d.rect;
        if (d.path.ends_with("/DownloadHint")) hint = d.rect;
      }
      ASSERT_TRUE(bar && percent && hint) << at;
      // The label holds whole percents, hence the tolerance: at 45% a bar 500 wide may be filled
      // from 215 to 235.
      EXPECT_NEAR(filled / bar->w, shownPercent(overlay->loadingText.get()) / 100.0f, 0.02f)
          << at << ": filled " << filled << " of " << bar->w << " at " << overlay->loadingText->text;
      for (const engine::ScreenRect& r : {*bar, *percent, *hint})
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= size.x && r.y + r.h <= size.y) << at;
      EXPECT_TRUE(engine::intersect(*percent, *bar).empty()) << at << ": the percent runs into the bar";
      EXPECT_TRUE(engine::intersect(*hint, *bar).empty()) << at << ": the hint runs into the bar";
    }
    // A failed or cancelled download ends its wait short of the whole.
    overlay->ShowProgress(0.45f);
    eng.step_frames(20, FRAME);
    overlay->EndLoading();
    eng.step_frames(4, FRAME);  // fading
    // 4 frames are 0.07 s into the fade, so the overlay and its label can still be read. The 20
    // frames further down carry it past its end, before Instance() is asked again.
    ASSERT_FALSE(engine::Handle<AlphaLoading>(overlay).is_none());
    EXPECT_EQ(overlay->loadingText->text, "45%") << at;
    eng.step_frames(20, FRAME);
    // A whole download shows 100% as it goes.
    overlay = AlphaLoading::Instance();
    overlay->StartLoading();
    // No frame runs between these calls, so the final text cannot depend on the bar's animation
    // having played.
    overlay->ShowProgress(1.0f);
    overlay->EndLoading();
    EXPECT_EQ(overlay->loadingText->text, "100%") << at;
    eng.step_frames(20, FRAME);
  }
  // The screen size is static and would otherwise carry over into the tests that run after this
  // one.
  engine::Screen::set_size(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}

struct SceneLoadingTest : ::testing::Test {
  engine::Engine eng;
};

TEST_F(SceneLoadingTest, MadeFinishedThenShowsAndHidesAroundASceneChange) {
  SceneLoading* overlay = SceneLoading::Instance();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->loadingText->text, "100%");
  // A quarter of a second, longer than the 0.2 s that hiding takes after a finish.
  eng.step_frames(15, FRAME);
  EXPECT_FALSE(overlay->bg->active_self()) << "a new overlay starts hidden";

  overlay->StartLoading();
  EXPECT_TRUE(overlay->bg->active_self());
  EXPECT_TRUE(overlay->content->active_self());
  // Starting puts the percent back to 0, unlike an AlphaLoading that is restarted during its fade.
  EXPECT_EQ(overlay->loadingText->text, "0%");
  eng.step_frames(120, FRAME);
  EXPECT_LE(shownPercent(overlay->loadingText.get()), 99);

  overlay->EndLoading();
  EXPECT_EQ(overlay->loadingText->text, "100%");
  // 8 frames are 0.13 s and 16 are 0.27 s, one look on each side of the 0.2 s delay.
  eng.step_frames(8, FRAME);
  EXPECT_TRUE(overlay->content->active_self()) << "hidden only 0.2 s later";
  eng.step_frames(8, FRAME);
  EXPECT_FALSE(overlay->content->active_self());
  EXPECT_FALSE(overlay->bg->active_self());
  EXPECT_EQ(SceneLoading::Instance(), overlay) << "kept for the run";
}

}  // namespace
