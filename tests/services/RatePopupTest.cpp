/*
 * Walks the rating prompt through its screens by clicking its buttons, with a scripted draw in
 * place of chance. The fixture builds the prompt on a canvas, replaces its draw and steps one
 * frame so that it has started before a test touches it. Tests then read the status text, button
 * labels, opened pages and stored rating, and step about a quarter of a second where a new screen
 * has to come in.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/services/app_services.h"
#include "engine/ui/canvas.h"
#include "services/RatePopup.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr float FRAME = 1.0f / 60;

struct RatePopupTest : ::testing::Test {
  void SetUp() override {
    GamePrefs().open_memory();
    engine::app_services().clear_records();
    engine::Node* canvas = engine::create_node("Canvas");
    canvas->make_rect_transform();
    canvas->add_component<engine::Canvas>();
    prompt = BuildRatePopup(canvas);
    // Reads drawn at the time of the call, so a test can change the outcome between two questions;
    // draws shows whether chance was consulted at all.
    prompt->draw = [this] {
      ++draws;
      return drawn;
    };
    eng.frame(FRAME);  // started: the first question, hidden
  }
  void TearDown() override { GamePrefs().open_memory(); }
  std::string Label(const engine::Handle<engine::Button>& b) const {
    return b->node()->get_component_in_children<engine::Text>(true)->text;
  }
  float Y() const { return prompt->node()->rect_transform()->anchored_position.y; }

  engine::Engine eng;
  RatePopup* prompt = nullptr;
  int draws = 0;
  int drawn = 0;
};

TEST_F(RatePopupTest, OnceRatedItOnlyLogsAndDrawsNothing) {
  GamePrefs().set_int(RatePopup::KEY_RATED, 1);
  LogCapture log;
  prompt->RandomShow();
  EXPECT_TRUE(log.has(LogLevel::INFO, " Is rate True"));
  EXPECT_EQ(draws, 0);
  EXPECT_FALSE(prompt->isShow());
}

TEST_F(RatePopupTest, ItAsksWhenTheDrawGivesZeroAndAlwaysOnTheFirstQuestion) {
  for (int value : {1, 2}) {
    drawn = value;
    prompt->RandomShow();
    EXPECT_FALSE(prompt->isShow()) << value;
  }
  // Leaves the rating request's text and actions in the prompt, so the checks below prove that
  // RandomShow() goes back to the first question.
  prompt->ShowLike();  // left on another screen
  prompt->hidePopup();
  drawn = 0;
  LogCapture log;
  prompt->RandomShow();
  EXPECT_TRUE(log.has(LogLevel::INFO, " Is rate False"));
  EXPECT_TRUE(prompt->isShow());
  EXPECT_FLOAT_EQ(Y(), 0.0f) << "at the shown place";
  EXPECT_EQ(prompt->status->text, RatePopup::enjoy);
  EXPECT_EQ(Label(prompt->btnYes), "Có chứ <3");
  EXPECT_EQ(Label(prompt->btnNo), "Ghét vãi");
}

TEST_F(RatePopupTest, YesLeadsToTheRatingRequestWhichComesInAfterAShortHide) {
  prompt->showPopup();
  prompt->btnYes->click();
  EXPECT_EQ(prompt->status->text, RatePopup::like);
  EXPECT_EQ(Label(prompt->btnYes), "Ngay và luôn");
  EXPECT_EQ(Label(prompt->btnNo), "Biến !!!");
  EXPECT_FALSE(prompt->isShow());
  // 15 frames are 0.25 s, enough for the hide to end and the next screen to show.
  eng.step_frames(15, FRAME);
  EXPECT_TRUE(prompt->isShow());
  // With two actions left on the button, one click would run both the first screen's answer and
  // this one's.
  EXPECT_EQ(prompt->btnYes->on_click.count(), 1u) << "each screen replaces the actions";
}

TEST_F(RatePopupTest, RateNowOpensTheStorePageAndNeverAsksAgain) {
  prompt->ShowLike();
  eng.step_frames(15, FRAME);
  prompt->btnYes->click();
  EXPECT_FALSE(prompt->isShow());
  ASSERT_EQ(engine::app_services().opened_urls().size(), 1u);
  EXPECT_EQ(engine::app_services().opened_urls()[0], GameConstants::STORE_URL());
  EXPECT_EQ(GamePrefs().get_int(RatePopup::KEY_RATED), 1);
  // A draw of 0 would normally show the prompt, so only the stored rating keeps it hidden here.
  drawn = 0;
  prompt->RandomShow();
  EXPECT_FALSE(prompt->isShow());
}

TEST_F(RatePopupTest, TheOtherAnswersHideItAndStoreNothing) {
  prompt->showPopup();
  prompt->btnNo->click();  // "Ghét vãi"
  EXPECT_FALSE(prompt->isShow());
  prompt->showUnlike();
  eng.step_frames(15, FRAME);
  EXPECT_EQ(prompt->status->text, RatePopup::dont_like);
  EXPECT_EQ(Label(prompt->btnNo), "No, thanks");
  prompt->btnNo->click();  // RemindLater: this is not Android, nothing quits
  EXPECT_FALSE(prompt->isShow());
  EXPECT_FALSE(eng.quit_requested());
  // Checks that the key is absent, since reading a missing value could look the same as a stored
  // 0.
  EXPECT_FALSE(GamePrefs().has(RatePopup::KEY_RATED));
  EXPECT_TRUE(engine::app_services().opened_urls().empty());
}

}  // namespace
