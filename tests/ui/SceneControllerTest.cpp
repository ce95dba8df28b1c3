/*
 * Checks how screens replace each other, what the back history holds afterwards, and when the two
 * loading overlays appear and go. The fixture registers small scenes made of a canvas with a
 * controller; a change is asked of the current controller, applied by the next frame, and read
 * back from the scene tree and the static history, which outlives the controllers. The
 * LoadingOverlayTime tests run on a bare engine without the fixture, so they reset the shared
 * services themselves before they create it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "core/FieldAttributeFinder.h"
#include "core/NotNullMarker.h"
#include "engine/scene/scene_registry.h"
#include "ui/AlphaLoading.h"
#include "ui/SceneLoading.h"

namespace {

using History = std::vector<std::string>;

class SceneControllerTest : public ui_world::UiWorld {
 protected:
  SceneControllerTest() {
    for (const char* name : {"A", "B", "C", "Main"})
      engine::register_scene(name, [] { ui_build::Canvas("Canvas")->add_component<SceneControllerBase>(); });
  }
  // Changes from the current screen's controller and runs the frame that applies it.
  bool change(const std::string& name, bool history) {
    SceneControllerBase* c = engine_.tree().find_component<SceneControllerBase>();
    const bool ok = c->ChangeScene(name, history);
    step();
    return ok;
  }
  // Looked up afresh on each call, because a scene change brings a new controller; the base
  // fixture's controller pointer belongs to the starting screen and must not be used after a scene
  // is loaded.
  SceneControllerBase* current() { return engine_.tree().find_component<SceneControllerBase>(); }
};

TEST_F(SceneControllerTest, HistoryGrowsWithChangesAndBackWalksIt) {
  engine_.tree().load_scene_now("A");
  step();
  change("B", true);
  change("C", true);
  // A change with history pushes the screen being left: A to B pushes A, then B to C pushes B.
  // Going back takes the last name off and loads it without pushing C, so the history shrinks to
  // A.
  EXPECT_EQ(SceneControllerBase::SceneHistory(), (History{"A", "B"}));
  EXPECT_TRUE(current()->OnClickBack());
  step();
  EXPECT_EQ(engine_.tree().scene_name(), "B");
  EXPECT_EQ(SceneControllerBase::SceneHistory(), History{"A"});
  current()->OnClickBack();
  step();
  EXPECT_EQ(engine_.tree().scene_name(), "A");
  EXPECT_TRUE(SceneControllerBase::SceneHistory().empty());
  change("C", false);
  EXPECT_TRUE(SceneControllerBase::SceneHistory().empty()) << "a change without history records nothing";
}

TEST_F(SceneControllerTest, BackOnAnEmptyHistoryLeadsToTheGamesHomeScene) {
  engine_.tree().load_scene_now("A");
  step();
  engine::LogCapture cap;
  EXPECT_FALSE(current()->OnClickBack());
  step();
  EXPECT_EQ(engine_.tree().scene_name(), "Main") << "\"SceneTitle\" is no scene of this game";
  EXPECT_TRUE(SceneControllerBase::SceneHistory().empty());
}

TEST_F(SceneControllerTest, ARefusedChangeEndsTheOverlayAndStays) {
  engine_.tree().load_scene_now("A");
  step();
  engine::LogCapture cap;
  EXPECT_FALSE(change("NoSuchScene", false));
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "NoSuchScene"));
  // The overlay is hidden a little after the loading ends, not in the same frame; 0.3 s is 18
  // frames, enough for that delay to run out.
  seconds(0.3f);
  SceneLoading* overlay = SceneLoading::Instance();
  EXPECT_FALSE(overlay->bg->active_self()) << "the overlay did not stay up";
  EXPECT_EQ(overlay->progress.percent, 100);
  EXPECT_EQ(engine_.tree().scene_name(), "A");
}

TEST_F(SceneControllerTest, TheOverlayShowsDuringAChangeAndGoesAfterTheNextScreenStarted) {
  engine_.tree().load_scene_now("A");
  step();
  SceneLoading* overlay = SceneLoading::Instance();
  seconds(0.3f);
  EXPECT_FALSE(overlay->bg->active_self());
  // Called directly instead of through change(), which would also run a frame; the overlay has to
  // be visible before the new scene is applied.
  current()->ChangeScene("B", false);
  EXPECT_TRUE(overlay->bg->active_self());
  step(2);
  EXPECT_TRUE(overlay->bg->active_self()) << "the first overlay's own finish no longer hides it";
  seconds(0.3f);
  EXPECT_FALSE(overlay->bg->active_self());
}

TEST_F(SceneControllerTest, BackToHistoryRewindsPastTheName) {
  engine_.tree().load_scene_now("A");
  step();
  change("B", true);
  change("C", true);
  change("A", true);  // pushes C: history A, B, C
  ASSERT_EQ(SceneControllerBase::SceneHistory(), (History{"A", "B", "C"}));
  SceneControllerBase::BackToHistory("B");
  EXPECT_EQ(SceneControllerBase::SceneHistory(), History{"A"});
  // An unknown name does not leave the history as it was: A is replaced by the single entry
  // SceneMyPage. SceneTitle, tried on an emptied history, is an exception and adds no entry.
  SceneControllerBase::BackToHistory("Z");
  EXPECT_EQ(SceneControllerBase::SceneHistory(), History{"SceneMyPage"});
  SceneControllerBase::ClearHistoryForTests();
  SceneControllerBase::BackToHistory("SceneTitle");
  EXPECT_TRUE(SceneControllerBase::SceneHistory().empty());
}

TEST(LoadingOverlayTime, OverlaysEndAtTimeScaleZero) {
  ui_world::ResetServices();
  engine::Engine engine;
  engine.clock().set_time_scale(0);
  SceneLoading* scene = SceneLoading::Instance();
  scene->StartLoading();
  scene->EndLoading();
  AlphaLoading::Instance()->StartLoading();
  AlphaLoading::Instance()->EndLoading();
  // 30 frames are 0.5 s of real time while game time stands still, so the fades and the delayed
  // hide or destroy must count unscaled time; one that counted scaled time would never end.
  engine.step_frames(30, 1.0f / 60);
  EXPECT_FALSE(scene->bg->active_self());
  EXPECT_EQ(AlphaLoading::Current(), nullptr) << "the busy overlay went";
}

TEST(LoadingOverlayTime, TheFirstStartKeepsItsOverlayUp) {
  // The overlay is made by the first change and finishes itself when made; that hide used to
  // take the panels away from the change that made it.
  ui_world::ResetServices();
  engine::Engine engine;
  SceneLoading* overlay = SceneLoading::Instance();
  overlay->StartLoading();
  // Half a second is longer than the 0.3 s after which the fixture's tests find a finished overlay
  // hidden, so a hide left over from its creation would show up here.
  engine.step_frames(30, 1.0f / 60);
  EXPECT_TRUE(overlay->bg->active_self());
}

TEST(LoadingOverlayTime, AStartSoonAfterAnEndKeepsTheBusyOverlay) {
  ui_world::ResetServices();
  engine::Engine engine;
  AlphaLoading* overlay = AlphaLoading::Instance();
  overlay->StartLoading();
  engine.step_frames(10, 1.0f / 60);
  overlay->EndLoading();
  // Three frames, 0.05 s, fall between the finish and the destruction it has scheduled.
  // StartLoading must call that destruction off, and it kills the running fade-out so that the two
  // fades do not pull the alpha in opposite directions.
  engine.step_frames(3, 1.0f / 60);
  ASSERT_EQ(AlphaLoading::Current(), overlay);
  overlay->StartLoading();
  engine.step_frames(60, 1.0f / 60);
  ASSERT_EQ(AlphaLoading::Current(), overlay) << "the new wait kept its overlay";
  EXPECT_NEAR(overlay->bg->alpha(), 1.0f, 1e-4);
}

TEST(SceneControllerMarkers, ThePopupManagerFieldCarriesTheNotNullMarkerWithItsOptionOff) {
  const auto fields =
      FieldAttributeFinder::GetFieldsWithAttribute<NotNullMarker>(Reflection::type<SceneControllerBase>());
  // An assertion that stops the test, since the lines below index the first field.
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->name, "popupWindowManager");
  const auto* marker = dynamic_cast<const NotNullMarker*>(fields[0]->markers.at(0).get());
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->option);
}

}  // namespace
