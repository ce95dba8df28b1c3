// What follows a round in the whole game, headless: the results after a song played to its end
// by the autoplay driver, the best score across runs, and every way out of the revival offer
// after a lost round, each answered by a scripted advert provider.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameStatic.h"
#include "core/StringUtils.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/time/random.h"
#include "engine/ui/button.h"
#include "gameplay/GameResult.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/NumberRunning.h"
#include "gameplay/RoundAutoplay.h"
#include "gameplay/RoundEndMenu.h"
#include "gameplay/TimeCountDown.h"
#include "services/AdsManager.h"
#include "services/RatePopup.h"
#include "services/SimulatedAdNetwork.h"
#include "support/scripted_ad_network.h"
#include "tests/gameplay/RoundWorld.h"

using engine::LogCapture;
using engine::LogLevel;
using roundtest::FRAME;
using roundtest::RoundWorld;

namespace {

GameResult* Results(RoundWorld& world) { return world.engine.tree().find_component<GameResult>(); }

std::string Dot(int value) { return StringUtils::getNumberDot(static_cast<double>(value)); }

// Lines that read exactly `message` ("GameOver", not "PreGameOver").
int Lines(const LogCapture& log, const std::string& message) {
  int n = 0;
  for (const auto& entry : log.entries()) n += entry.message == message;
  return n;
}

// Plays `songId` with the driver `offsetMs` late until its results have come up and settled.
// Returns the score of the round.
int PlayToTheResults(RoundWorld& world, RoundAutoplay& autoplay, const std::string& songId, float offsetMs) {
  autoplay.driver().set_offset_ms(offsetMs);
  GameController* round = world.StartRound(songId);
  EXPECT_NE(round, nullptr);
  EXPECT_TRUE(world.WaitForStart());
  const engine::Handle<GameController> handle(round);
  EXPECT_TRUE(world.RunUntil([&] { return handle && handle->gameState == GameState::PRE_GAME_OVER; }, 240));
  const int score = handle ? handle->numbers.score : -1;
  EXPECT_TRUE(world.RunUntil([&] { return Results(world)->isShowGameResult() && Results(world)->IsSettled(); }, 5));
  return score;
}

TEST(ResultsAfterASong, AutoplayToTheEndShowsTheGradedStarsAndTheScoreRunsToItOnItsLastStep) {
  LogCapture quiet;  // outlives the world: the next song's audio is dropped when the test ends
  RoundWorld world;
  RoundAutoplay autoplay(world.engine);
  GameController* round = world.StartRound("tutorial");
  ASSERT_TRUE(world.WaitForStart());
  ASSERT_TRUE(world.RunUntil([&] { return autoplay.finished(); }, 240));
  const RoundReport report = autoplay.report();
  ASSERT_TRUE(report.songEnded) << FormatRoundReport(report);
  GameResult* result = Results(world);
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->isShowGameResult()) << "the results open when the song ends";
  EXPECT_FALSE(result->isShowRevivalDialog());

  // The score counts up one step a frame and lands on the score on the last one.
  std::vector<std::string> shown;
  while (result->currentScoreRunning->isRunning && shown.size() < 600) {
    world.engine.frame(FRAME);
    shown.push_back(result->currentScoreText->text);
  }
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), Dot(report.score));
  EXPECT_NE(shown[shown.size() - 2], Dot(report.score));
  ASSERT_TRUE(world.RunUntil([&] { return result->IsSettled(); }, 3));

  // The stars the grading gave, revealed; the best score stored and shown.
  EXPECT_EQ(result->StarsShown(), report.stars);
  EXPECT_EQ(result->star1->active_self() + result->star2->active_self() + result->star3->active_self(), report.stars);
  EXPECT_EQ(GameStatic::getHighScore("tutorial"), report.score);
  EXPECT_EQ(GameStatic::getHighScoreStar("tutorial"), report.stars);
  EXPECT_EQ(result->highScoreText->text, "Điểm cao: " + Dot(report.score));
  EXPECT_EQ(result->songNameText->text, "Tap Along");
  EXPECT_EQ(result->speedText->text, "Tốc độ: x1");
  EXPECT_EQ(result->rankTextRunning->text->text, "...") << "no ranking service answers in this build";
  EXPECT_EQ(round->gameState, GameState::PRE_GAME_OVER) << "the round waits on its results";

  // The results' button goes on to the next song, with this round's score in the totals.
  engine::Button* next = world.engine.tree().find_component<RoundEndMenu>()->resultButton.get();
  ASSERT_NE(next, nullptr);
  next->click();
  next->click();  // a second press must not add the score twice
  const engine::Handle<GameController> finished(round);
  ASSERT_TRUE(
      world.RunUntil([&] { return !finished && world.Round() && world.Round()->songID == "sunrise_drive"; }, 5));
  EXPECT_EQ(world.Flow()->currentSongId, 1);
  EXPECT_EQ(world.Flow()->currentScore, report.score);
}

TEST(ResultsAfterASong, ABetterRunRaisesTheStoredBestAndAWorseOneLeavesIt) {
  RoundWorld world;
  RoundAutoplay autoplay(world.engine);
  // 180 ms late: every hit GOOD, a lower score than PERFECT hits.
  const int worse = PlayToTheResults(world, autoplay, "tutorial", 180);
  EXPECT_EQ(GameStatic::getHighScore("tutorial"), worse);
  EXPECT_EQ(Results(world)->highScoreText->text, "Điểm cao: " + Dot(worse));

  const int better = PlayToTheResults(world, autoplay, "tutorial", 0);
  ASSERT_GT(better, worse);
  EXPECT_EQ(GameStatic::getHighScore("tutorial"), better);
  EXPECT_EQ(Results(world)->highScoreText->text, "Điểm cao: " + Dot(better));

  const int again = PlayToTheResults(world, autoplay, "tutorial", 180);
  ASSERT_LT(again, better);
  EXPECT_EQ(GameStatic::getHighScore("tutorial"), better);
  EXPECT_EQ(Results(world)->highScoreText->text, "Điểm cao: " + Dot(better)) << "the stored best, not this run's";
  EXPECT_EQ(Results(world)->currentScoreText->text, Dot(again));
}

TEST(ResultsAfterASong, AThreeStarRoundAsksForARatingWhenTheSeededDrawSaysSo) {
  LogCapture quiet;  // outlives the world: the next song's audio is dropped when the test ends
  RoundWorld world;
  RoundAutoplay autoplay(world.engine);
  world.StartRound("tutorial");
  ASSERT_TRUE(world.WaitForStart());
  ASSERT_TRUE(world.RunUntil([&] { return Results(world)->isShowGameResult(); }, 240));
  ASSERT_EQ(Results(world)->StarsShown(), 3);
  // The seed whose next one-in-three draw picks the prompt.
  uint64_t seed = 1;
  while (engine::Random(seed).int_in_range(0, 2) != 0) ++seed;
  world.engine.random().set_seed(seed);
  RatePopup* prompt = GameStatic::ins->ratePopup.get();
  ASSERT_NE(prompt, nullptr);
  world.RunUntil([] { return false; }, 1.4f);
  EXPECT_FALSE(prompt->isShow()) << "not over the star reveal";
  ASSERT_TRUE(world.RunUntil([&] { return prompt->isShow(); }, 1));
  EXPECT_EQ(prompt->status->text, RatePopup::enjoy);
  EXPECT_FALSE(Results(world)->rankLine->active_self()) << "no rank is known";
}

/* THE REVIVAL OFFER */

enum class Way {
  REWARD,             // the advert watched to its end
  SKIP,               // closed early: the offer stays, its time runs out
  FAIL,               // the advert failed
  NO_ADVERT,          // nothing to show
  TIME_OUT,           // the button never pressed
  BACK_KEY,           // the player leaves the offer
  TIME_UP_IN_REWARD,  // the time runs out while the advert shows, then the reward
  TIME_UP_IN_SKIP,    // the time runs out while the advert shows, then it is closed early
  LOCAL_ADVERT,       // the desktop stand-in advert (tapfall --ads local)
};

struct Offer {
  const char* name;
  Way way;
  bool revived;  // the round started again; otherwise the results opened
};

class RevivalOffer : public ::testing::TestWithParam<Offer> {};

TEST_P(RevivalOffer, ExactlyOneWayOutRunsAndGoesWhereItShould) {
  const Offer& c = GetParam();
  LogCapture log;  // outlives the world: a reloaded round's audio is dropped when the test ends
  RoundWorld world;
  ScriptedAdNetwork* provider = nullptr;
  if (c.way == Way::LOCAL_ADVERT) {
    std::string error;
    InstallSimulatedNetworks(*AdsManager::Instance(), *SimulatedAdsSetup::FromOption("local", error));
  } else {
    auto owned = std::make_unique<ScriptedAdNetwork>();
    provider = owned.get();
    provider->rewardedReady = c.way != Way::NO_ADVERT;
    AdsManager::Instance()->SetNetworks(std::move(owned), nullptr);
  }
  RoundAutoplay autoplay(world.engine);
  GameController* lost = world.StartRound("sunrise_drive");
  ASSERT_TRUE(world.WaitForStart());
  ASSERT_TRUE(world.RunUntilPlaying());
  // Some points first, then the player stops and the bar empties.
  ASSERT_TRUE(world.RunUntil([&] { return lost->numbers.score > 0; }, 30));
  autoplay.driver().set_enabled(false);
  world.RunUntil([] { return false; }, 0.5f);
  lost->healthBar->health = 1;
  lost->MissTap(1);
  const int lostScore = lost->numbers.score;
  const engine::Handle<GameController> lostHandle(lost);

  // From here on: how many times the results open, and whether another round starts.
  int resultOpenings = 0;
  bool resultsWereShown = false;
  auto step = [&](float seconds) {
    world.RunUntil(
        [&] {
          GameResult* r = Results(world);
          const bool showing = r && r->isShowGameResult();
          if (showing && !resultsWereShown) ++resultOpenings;
          resultsWereShown = showing;
          return false;
        },
        seconds);
  };
  step(1.5f);
  GameResult* result = Results(world);
  ASSERT_TRUE(result->isShowRevivalDialog()) << "the lose animations end with the offer";
  EXPECT_EQ(result->currentScore, lostScore);
  EXPECT_TRUE(lost->gameUI->gReplayScreen->active_self()) << "the offer is the round's replay screen";
  engine::Button* advert = result->revivalDialog->find("Panel/RevivalButton")->get_component<engine::Button>();

  switch (c.way) {
    case Way::REWARD:
      advert->click();
      advert->click();  // pressed again while the advert shows: one request
      EXPECT_EQ(provider->rewardedShown, 1);
      step(1);
      provider->EndRewarded(engine::RewardedResult::FINISHED);
      break;
    case Way::SKIP:
      advert->click();
      step(1);
      provider->EndRewarded(engine::RewardedResult::SKIPPED);
      step(1);
      EXPECT_TRUE(result->isShowRevivalDialog()) << "skipped: the offer stays open";
      break;
    case Way::FAIL:
      advert->click();
      step(1);
      provider->EndRewarded(engine::RewardedResult::FAILED);
      EXPECT_TRUE(result->isShowGameResult()) << "at once";
      break;
    case Way::NO_ADVERT:
      advert->click();
      EXPECT_TRUE(result->isShowGameResult()) << "at once";
      EXPECT_TRUE(log.has(LogLevel::INFO, "No video available"));
      break;
    case Way::TIME_OUT:
      break;
    case Way::BACK_KEY:
      engine::Input::current()->feed_key(engine::Key::ESCAPE, true);
      step(FRAME * 2);
      engine::Input::current()->feed_key(engine::Key::ESCAPE, false);
      step(FRAME * 2);
      EXPECT_TRUE(result->isShowGameResult());
      break;
    case Way::TIME_UP_IN_REWARD:
    case Way::TIME_UP_IN_SKIP:
      step(18);
      advert->click();
      step(4);  // the time runs out behind the advert: its answer decides
      EXPECT_TRUE(result->isShowRevivalDialog());
      EXPECT_EQ(resultOpenings, 0);
      provider->EndRewarded(c.way == Way::TIME_UP_IN_REWARD ? engine::RewardedResult::FINISHED
                                                            : engine::RewardedResult::SKIPPED);
      break;
    case Way::LOCAL_ADVERT:
      advert->click();
      EXPECT_TRUE(SimulatedAdNetwork::AnyShowing());
      break;
  }
  step(24);
  // A late or second answer changes nothing.
  if (provider) {
    provider->EndRewarded(engine::RewardedResult::FINISHED);
    provider->SendRewardedEnd(engine::RewardedResult::FINISHED);
    provider->SendRewardedEnd(engine::RewardedResult::FAILED);
  }
  step(2);

  if (c.revived) {
    ASSERT_FALSE(lostHandle) << "the round scene was loaded again";
    ASSERT_NE(world.Round(), nullptr);
    EXPECT_EQ(world.Round()->songID, "sunrise_drive") << "the same song starts again";
    EXPECT_EQ(world.Flow()->currentScore, lostScore) << "the lost attempt's score is carried once";
    EXPECT_EQ(resultOpenings, 0);
    EXPECT_EQ(Lines(log, "GameOver"), 0);
  } else {
    ASSERT_TRUE(lostHandle) << "no new round";
    EXPECT_EQ(resultOpenings, 1);
    EXPECT_FALSE(Results(world)->isShowRevivalDialog());
    EXPECT_EQ(Lines(log, "GameOver"), 1) << "the round is over for good, once";
    EXPECT_EQ(world.Flow()->currentScore, lostScore);
    EXPECT_EQ(Results(world)->currentScoreText->text, Dot(lostScore));
    EXPECT_FALSE(Results(world)->timeRemainCountDown->isRunning);
  }
  EXPECT_EQ(GameStatic::getHighScore("sunrise_drive"), lostScore);
}

INSTANTIATE_TEST_SUITE_P(Ways, RevivalOffer,
                         ::testing::Values(Offer{"Reward", Way::REWARD, true}, Offer{"Skip", Way::SKIP, false},
                                           Offer{"Fail", Way::FAIL, false}, Offer{"NoAdvert", Way::NO_ADVERT, false},
                                           Offer{"TimeOut", Way::TIME_OUT, false},
                                           Offer{"BackKey", Way::BACK_KEY, false},
                                           Offer{"TimeUpDuringRewardedAdvert", Way::TIME_UP_IN_REWARD, true},
                                           Offer{"TimeUpDuringSkippedAdvert", Way::TIME_UP_IN_SKIP, false},
                                           Offer{"LocalAdvert", Way::LOCAL_ADVERT, true}),
                         [](const ::testing::TestParamInfo<Offer>& info) { return std::string(info.param.name); });

TEST(RevivalOffer, TheResultsAfterALostRoundLeaveForTheMenusByTheBackKey) {
  LogCapture log;
  RoundWorld world;
  GameController* lost = world.StartRound("sunrise_drive");
  ASSERT_TRUE(world.WaitForStart());
  ASSERT_TRUE(world.RunUntilPlaying());
  lost->healthBar->health = 1;
  lost->MissTap(1);
  ASSERT_TRUE(world.RunUntil([&] { return Results(world)->isShowRevivalDialog(); }, 3));
  GameResult* result = Results(world);
  engine::Input::current()->feed_key(engine::Key::ESCAPE, true);
  world.RunUntil([] { return false; }, FRAME * 2);
  engine::Input::current()->feed_key(engine::Key::ESCAPE, false);
  world.RunUntil([] { return false; }, FRAME * 2);
  ASSERT_TRUE(result->isShowGameResult());
  EXPECT_EQ(world.engine.tree()
                .find_component<RoundEndMenu>()
                ->resultButton->node()
                ->get_component_in_children<engine::Text>()
                ->text,
            "Về trang chủ");
  // A second back key: the results close and the round leaves for the menus (the round scene
  // stands in for them in this build).
  engine::Input::current()->feed_key(engine::Key::ESCAPE, true);
  world.RunUntil([] { return false; }, FRAME * 2);
  engine::Input::current()->feed_key(engine::Key::ESCAPE, false);
  EXPECT_FALSE(result->isShowGameResult());
  EXPECT_EQ(Lines(log, "GameOver"), 1);
  const engine::Handle<GameController> handle(lost);
  ASSERT_TRUE(world.RunUntil([&] { return !handle; }, 5)) << "a scene change follows";
  EXPECT_TRUE(log.has(LogLevel::ERROR, "LevelSelect"));
}

// Loses the live round at once and runs until its offer or its results show; true for the offer.
bool LoseTheRound(RoundWorld& world) {
  GameController* round = world.Round();
  EXPECT_TRUE(world.WaitForStart());
  EXPECT_TRUE(world.RunUntilPlaying());
  round->healthBar->health = 1;
  round->MissTap(1);
  EXPECT_TRUE(
      world.RunUntil([&] { return Results(world)->isShowRevivalDialog() || Results(world)->isShowGameResult(); }, 3));
  return Results(world)->isShowRevivalDialog();
}

TEST(RevivalOffer, OneSongIsRevivedFiveTimesThenItsResultsOpenAndANewSongIsOfferedAgain) {
  LogCapture log;  // outlives the world: a reloaded round's audio is dropped when the test ends
  RoundWorld world;
  auto owned = std::make_unique<ScriptedAdNetwork>();
  ScriptedAdNetwork* provider = owned.get();
  AdsManager::Instance()->SetNetworks(std::move(owned), nullptr);
  world.StartRound("sunrise_drive");

  // Seven losses, each offer taken and its advert watched: the song plays 1 + MAX_REVIVAL times.
  int played = 0;
  int offers = 0;
  for (int loss = 1; loss <= 7; ++loss) {
    ++played;
    const engine::Handle<GameController> lost(world.Round());
    ASSERT_TRUE(lost);
    ASSERT_TRUE(world.WaitForStart());
    EXPECT_EQ(lost->songID, "sunrise_drive");
    if (!LoseTheRound(world)) break;
    ++offers;
    Results(world)->revivalDialog->find("Panel/RevivalButton")->get_component<engine::Button>()->click();
    provider->EndRewarded(engine::RewardedResult::FINISHED);
    ASSERT_TRUE(world.RunUntil([&] { return !lost && world.Round(); }, 3)) << "revival " << offers;
  }
  EXPECT_EQ(offers, 5);
  EXPECT_EQ(played, 6);
  EXPECT_EQ(provider->rewardedShown, 5);
  EXPECT_TRUE(Results(world)->isShowGameResult()) << "the sixth loss opens the results directly";
  EXPECT_FALSE(Results(world)->isShowRevivalDialog());
  EXPECT_EQ(GameStatic::ins->numberRevival, 5);

  // Another song's game starts its count afresh: its first loss offers a revival again.
  world.StartRound("paper_lanterns");
  EXPECT_EQ(GameStatic::ins->numberRevival, 0);
  EXPECT_TRUE(LoseTheRound(world));
}

}  // namespace
