// The results panel and the revival offer on their own, on a driven clock: the round is not
// there, so the advert answers are covered by the whole-round tests (tests/app).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "gameplay/GameResult.h"
#include "gameplay/NumberRunning.h"
#include "gameplay/TimeCountDown.h"
#include "services/RatePopup.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr float FRAME = 1.0f / 60;

// Stands in for the main menu and records how often the results panel asks it to look for unlocked
// songs.
class CountingMenu : public MainUIBase {
 public:
  int unlockChecks = 0;
  void checkAndShowUnlockSong() override { ++unlockChecks; }
  void reloadSongList() override {}
};

// Builds the hub, the sounds and the results panel under a canvas, then lets one frame pass before
// the test body. The raw pointers refer to components of the scene that eng runs. GoogleTest makes
// a new fixture for each test, so the counter starts at zero every time.
struct GameResultTest : ::testing::Test {
  void SetUp() override {
    GamePrefs().open_memory();
    {
      LogCapture quiet;  // the hub's start-up pass has no song list here
      hub = engine::create_node("Hub")->add_component<GameStatic>();
    }
    // Star sounds without clips: each one asked for says which it was.
    sounds = engine::create_node("Sounds")->add_component<GameSounds>();
    canvas = engine::create_node("Canvas");
    canvas->make_rect_transform();
    canvas->add_component<engine::Canvas>();
    result = BuildGameResult(canvas);
    // Counts the times the offer closes without a revival, whether its time ran out or it was
    // hidden by a call.
    result->onRevivalClosed = [this] { ++closedWithoutRevival; };
    eng.frame(FRAME);
  }
  void TearDown() override { GamePrefs().open_memory(); }
  // Rounds to whole frames, because a quotient such as 0.7 / FRAME may land just under 42 and
  // truncation would lose a frame.
  void Run(float seconds) { eng.step_frames(static_cast<int>(std::lround(seconds / FRAME)), FRAME); }
  // An empty handle reads as "?", so a missing label fails a comparison instead of crashing the
  // test.
  std::string Text(const engine::Handle<engine::Text>& t) const { return t ? t->text : "?"; }
  static bool Active(const engine::Handle<engine::Node>& n) { return n && n->active_self(); }

  engine::Engine eng;
  GameStatic* hub = nullptr;
  GameSounds* sounds = nullptr;
  engine::Node* canvas = nullptr;
  GameResult* result = nullptr;
  int closedWithoutRevival = 0;
};

TEST_F(GameResultTest, TheOfferDrainsItsBarOverItsTimeThenOpensTheResultsWithTheStoredValues) {
  // The values are song, score, best score, stars and speed. They are stored here and come back on
  // the results panel when the time runs out.
  result->showRevivalDialog("Neon Tide", 1234, 5678, 2, 15);
  EXPECT_TRUE(result->isShowRevivalDialog());
  EXPECT_FALSE(result->isShowGameResult());
  EXPECT_EQ(Text(result->dialogCurrentScoreText), "Điểm: 1,234");
  EXPECT_EQ(Text(result->dialogHighScoreText), "Điểm cao: 5,678");
  EXPECT_TRUE(Active(result->dialogStar1));
  EXPECT_TRUE(Active(result->dialogStar2));
  EXPECT_FALSE(Active(result->dialogStar3));
  EXPECT_FLOAT_EQ(result->timeImage->fill_amount, 1.0f);
  EXPECT_EQ(result->timeRemainCountDown->text->text, "20");

  Run(10);
  EXPECT_NEAR(result->timeImage->fill_amount, 0.5f, 0.01f);
  // Moves the checks off the whole second: 10.5 s have passed, 9.5 remain, and the text shows 10.
  Run(0.5f);
  EXPECT_EQ(result->timeRemainCountDown->text->text, "10");
  Run(9);
  EXPECT_TRUE(result->isShowRevivalDialog()) << "still open half a second before the end";
  // Reaches 21.5 s in all, past the 20 s of the offer, so it has closed by itself and the results
  // have opened.
  Run(2);
  EXPECT_FALSE(result->isShowRevivalDialog());
  EXPECT_TRUE(result->isShowGameResult());
  EXPECT_EQ(closedWithoutRevival, 1);
  EXPECT_FLOAT_EQ(result->timeImage->fill_amount, 0.0f);
  EXPECT_EQ(result->timeRemain, 0.0f);
  EXPECT_EQ(Text(result->songNameText), "Neon Tide");
  EXPECT_EQ(Text(result->highScoreText), "Điểm cao: 5,678");
  EXPECT_EQ(Text(result->speedText), "Tốc độ: x1.5");
  Run(2);
  EXPECT_EQ(Text(result->currentScoreText), "1,234") << "the score has counted up";
}

TEST_F(GameResultTest, TwoStarsShowTheirGlowsAtOnceAndPopInHalfASecondApartInRealTime) {
  LogCapture log;
  // Scaled time stands still from here on, so stars that waited on it would never appear.
  eng.clock().set_time_scale(0);  // the reveal keeps real time
  result->showGameResult("Paper Lanterns", 300, 300, 2, 10);
  EXPECT_TRUE(Active(result->effectStar[0]));
  EXPECT_TRUE(Active(result->effectStar[1]));
  EXPECT_FALSE(Active(result->effectStar[2]));
  EXPECT_FALSE(Active(result->star1));
  EXPECT_FALSE(Active(result->star2));
  EXPECT_FALSE(Active(result->star3));
  EXPECT_FALSE(result->IsSettled());

  // The first star is due at 0.5 s and the second at 1 s. The checks fall at 0.45, 0.55 and 1.05
  // s, just to either side of those moments.
  Run(0.45f);
  EXPECT_FALSE(Active(result->star1));
  Run(0.1f);
  EXPECT_TRUE(Active(result->star1));
  EXPECT_FALSE(Active(result->star2));
  // The sounds have no clips, so the warning that names the star is the trace that its sound was
  // asked for, and asked for once.
  EXPECT_EQ(log.count(LogLevel::WARNING, "playStarResult(1)"), 1);
  Run(0.5f);
  EXPECT_TRUE(Active(result->star2));
  EXPECT_EQ(log.count(LogLevel::WARNING, "playStarResult(2)"), 1);
  // Ends at 2.55 s, well after 1.5 s when a third star would have been due.
  Run(1.5f);
  EXPECT_FALSE(Active(result->star3));
  EXPECT_EQ(log.count(LogLevel::WARNING, "playStarResult(3)"), 0);
  EXPECT_FLOAT_EQ(result->star1->transform().local_scale().x, 1.0f) << "popped to full size";
  EXPECT_FLOAT_EQ(result->star2->transform().local_scale().y, 1.0f);
}

TEST_F(GameResultTest, StarCountsOutsideZeroToThreeShowThreeOrNone) {
  struct Row {
    int stars;
    int shown;
  };
  LogCapture quiet;
  // The same panel is shown again for each row, so the rows of 0 and -2 also prove that stars left
  // from the row before are hidden.
  for (const Row row : {Row{5, 3}, Row{3, 3}, Row{0, 0}, Row{-2, 0}}) {
    result->showGameResult("x", 1, 1, row.stars, 10);
    // Long enough for the third star, due at 1.5 s, to come in and finish its pop.
    Run(2.5f);
    const int shown = Active(result->star1) + Active(result->star2) + Active(result->star3);
    const int glows = Active(result->effectStar[0]) + Active(result->effectStar[1]) + Active(result->effectStar[2]);
    EXPECT_EQ(shown, row.shown) << row.stars;
    EXPECT_EQ(glows, row.shown) << row.stars;
    EXPECT_EQ(result->StarsShown(), row.shown);
  }
}

// The panel has stored fields and visible labels. Called with five values, showGameResult writes
// all of them to the labels but only the star count to the fields, so name and scores still hold
// what the offer stored.
TEST_F(GameResultTest, TheFiveValueFormKeepsOnlyTheStarsAndWaitsForTheRanking) {
  result->showRevivalDialog("Harbor Lights", 11, 22, 1, 10);
  result->hideRevivalDialog();
  result->showGameResult("Clockwork Heart", 50, 0, 3, 20);
  EXPECT_EQ(result->songName, "Harbor Lights");
  EXPECT_EQ(result->currentScore, 11);
  EXPECT_EQ(result->highScore, 22);
  EXPECT_EQ(result->numStar, 3);
  EXPECT_EQ(Text(result->songNameText), "Clockwork Heart");
  EXPECT_EQ(Text(result->highScoreText), "Điểm cao: 0");
  EXPECT_EQ(Text(result->speedText), "Tốc độ: x2");
  eng.frame(FRAME);
  // The dots stand in until updateRankText supplies a position.
  EXPECT_EQ(result->rankTextRunning->text->text, "...");
  EXPECT_FALSE(Active(result->rankLine)) << "no rank is known: the line stays hidden";
}

TEST_F(GameResultTest, TheSpeedIsShownDividedByTen) {
  struct Row {
    float speed;
    const char* text;
  };
  // Needless zeros are dropped (20 gives x2, 13.5 gives x1.35), and a speed that is not a number
  // shows as x0.
  for (const Row row : {Row{15, "Tốc độ: x1.5"}, Row{20, "Tốc độ: x2"}, Row{12, "Tốc độ: x1.2"}, Row{10, "Tốc độ: x1"},
                        Row{13.5f, "Tốc độ: x1.35"}, Row{0, "Tốc độ: x0"}, Row{NAN, "Tốc độ: x0"}})
    EXPECT_EQ(GameResult::FormatSpeed(row.speed), row.text) << row.speed;
}

TEST_F(GameResultTest, TheScoreCountsUpAndEndsExactlyOnTheScore) {
  result->showGameResult("Tap Along", 158, 158, 3, 10);
  std::vector<std::string> shown;
  // The body runs at least once, so the first frame's text is recorded before isRunning is read.
  // The cap of 1000 frames ends the loop if the count never stops.
  do {
    eng.frame(FRAME);
    shown.push_back(Text(result->currentScoreText));
  } while (result->currentScoreRunning->isRunning && shown.size() < 1000);
  // Two entries are needed before the last but one can be read below.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_NE(shown.front(), "158") << "the first frame shows the first step";
  EXPECT_EQ(shown.back(), "158");
  EXPECT_NE(shown[shown.size() - 2], "158") << "the target comes on the last step, not before";
}

TEST_F(GameResultTest, ClosingTheOfferStopsItsCountdownSoTheResultsOpenOnlyOnce) {
  // The countdown outside the offer's panel keeps running while the panel is hidden.
  engine::Node* count = result->timeRemainCountDown->node();
  // Under the results node the countdown is no longer switched off along with the offer's panel,
  // so hiding the offer has to stop it explicitly.
  count->set_parent(result->node());
  result->showRevivalDialog("Midnight Market", 40, 90, 1, 10);
  Run(2);
  // The back key: offer -> results; then the player leaves the results.
  result->hideRevivalDialog();
  result->showGameResult();
  result->hideGameResult();
  EXPECT_FALSE(result->timeRemainCountDown->isRunning);
  // Together with the 2 s before, this passes the 20 s of the offer; a countdown still alive would
  // have ended by now.
  Run(25);
  EXPECT_FALSE(result->isShowGameResult()) << "the old countdown opened the results again";
  // The one close comes from hideRevivalDialog.
  EXPECT_EQ(closedWithoutRevival, 1);
}

TEST_F(GameResultTest, AnOfferOfNoTimeHasAnEmptyBarAndEndsWithTheResults) {
  // The bar shows time left over total time, which here would be 0 / 0; it has to read as empty
  // and stay a finite number.
  result->totalTimeRemain = 0;
  result->showRevivalDialog("Sunrise Drive", 5, 5, 0, 10);
  EXPECT_FLOAT_EQ(result->timeImage->fill_amount, 0.0f);
  Run(2.5f);
  EXPECT_TRUE(std::isfinite(result->timeImage->fill_amount));
  EXPECT_FALSE(result->isShowRevivalDialog());
  EXPECT_TRUE(result->isShowGameResult());
  EXPECT_EQ(closedWithoutRevival, 1);
}

TEST_F(GameResultTest, OneSecondAfterTheResultsOpenTheMenuPresentsNewUnlocks) {
  auto* menu = engine::create_node("Menu")->add_component<CountingMenu>();
  // The panel reaches the menu through the hub, so the handle is set before the results open.
  hub->mainUI = engine::Handle<MainUIBase>(menu);
  result->showGameResult("x", 1, 1, 1, 10);
  // The checks at 0.9 and 1.1 s bracket the one second the call waits.
  Run(0.9f);
  EXPECT_EQ(menu->unlockChecks, 0);
  Run(0.2f);
  EXPECT_EQ(menu->unlockChecks, 1);
}

struct RankRow {
  int stars;
  int rated;
  bool promptShown;
};

// GameResultTest is already a Test, so the parameter comes in through WithParamInterface rather
// than TestWithParam, which would add a second Test base.
class RankRuns : public GameResultTest, public ::testing::WithParamInterface<RankRow> {};

TEST_P(RankRuns, TheRankRunsToItsPositionAndAGoodResultMayAskForARating) {
  const RankRow row = GetParam();
  RatePopup* prompt = BuildRatePopup(canvas);
  // Fixes the draw at 0, the value that asks, so only the stars and the stored rating decide the
  // outcome.
  prompt->draw = [] { return 0; };  // the one-in-three draw comes up
  hub->ratePopup = engine::Handle<RatePopup>(prompt);
  GamePrefs().set_int(RatePopup::KEY_RATED, row.rated);
  eng.frame(FRAME);
  result->showGameResult("x", 1, 1, row.stars, 10);
  LogCapture log;
  result->updateRankText(3, 10, 1234);
  EXPECT_TRUE(Active(result->rankLine));
  // At 0.7 s the second and third stars are still to come, so a prompt seen here was raised by the
  // rank reaching its place, not by the stars.
  Run(0.7f);
  EXPECT_EQ(result->rankTextRunning->text->text, "3/1,234");
  EXPECT_EQ(prompt->isShow(), row.promptShown);
  // The line is logged for a result of more than one star even if the player has already rated and
  // no prompt follows.
  EXPECT_EQ(log.count(LogLevel::INFO, " Is rate "), row.stars > 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stars, RankRuns,
                         ::testing::Values(RankRow{2, 0, true}, RankRow{3, 0, true}, RankRow{1, 0, false},
                                           RankRow{3, 1, false}));

// The first seed whose first one-in-three draw of the engine's source gives `value`.
uint64_t SeedDrawing(int value) {
  // The draw covers 0, 1 and 2. Any other value would never match and the loop would not end.
  for (uint64_t seed = 1;; ++seed)
    if (engine::Random(seed).int_in_range(0, 2) == value) return seed;
}

struct StarsRow {
  const char* name;
  int stars;
  int rated;
  int draw;  // what the seeded one-in-three draw gives (0 asks)
  bool promptShown;
};

// Covers the other way to the prompt: no rank arrives, so the question has to come from the end of
// the star reveal.
class RatingAfterTheStars : public GameResultTest, public ::testing::WithParamInterface<StarsRow> {};

TEST_P(RatingAfterTheStars, MoreThanOneStarMayAskOnceTheStarsAreIn) {
  const StarsRow row = GetParam();
  RatePopup* prompt = BuildRatePopup(canvas);
  hub->ratePopup = engine::Handle<RatePopup>(prompt);
  GamePrefs().set_int(RatePopup::KEY_RATED, row.rated);
  eng.frame(FRAME);
  LogCapture log;
  // Seeded after the set-up frame and right before the results open, so that earlier draws cannot
  // use up the value the row asks for.
  eng.random().set_seed(SeedDrawing(row.draw));
  result->showGameResult("x", 1, 1, row.stars, 10);
  // The last star pops in at stars x 0.5 s and takes STAR_POP_TIME; nothing asks before.
  Run(std::max(row.stars, 1) * GameResult::STAR_STEP_TIME + 0.1f);
  EXPECT_FALSE(prompt->isShow());
  Run(0.2f);
  EXPECT_EQ(prompt->isShow(), row.promptShown);
  // More time with the panel open must not bring a second draw.
  Run(3);
  EXPECT_EQ(log.count(LogLevel::INFO, " Is rate "), row.stars > 1 ? 1 : 0) << "one draw per result";
  // The logged word is the stored rating, not the outcome of the draw: it is True only for the row
  // that has already rated.
  EXPECT_EQ(log.count(LogLevel::INFO, " Is rate True"), row.stars > 1 && row.rated == 1 ? 1 : 0);
}

// RatedNever uses the draw that would ask, so the stored rating alone holds the prompt back;
// ThreeStarsNotDrawn does the reverse with a draw of 2.
INSTANTIATE_TEST_SUITE_P(
    Results, RatingAfterTheStars,
    ::testing::Values(StarsRow{"ThreeStarsDrawnAsks", 3, 0, 0, true}, StarsRow{"TwoStarsDrawnAsks", 2, 0, 0, true},
                      StarsRow{"ThreeStarsNotDrawn", 3, 0, 2, false}, StarsRow{"RatedNever", 3, 1, 0, false},
                      StarsRow{"OneStarNever", 1, 0, 0, false}, StarsRow{"NoStarNever", 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<StarsRow>& info) { return std::string(info.param.name); });

}  // namespace
