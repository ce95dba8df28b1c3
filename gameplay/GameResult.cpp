/*
 * Runs the end of a game in two stages, a timed revival offer and then the results. The offer
 * stores its values and ends through onRevivalTimeUp or through the advert's answer; each path
 * checks offerOpen_, and callbacks also compare the offer number they captured, so a late one does
 * nothing. Both showGameResult forms go through OpenResults, which starts the star reveal, the
 * score run and the delayed unlock check. The reveal and the ranking run both finish in
 * AskForRating, where ratingAsked_ lets the first one through.
 */
#include "gameplay/GameResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <string>

#include "audio/GameSounds.h"
#include "core/GameStatic.h"
#include "core/StringUtils.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/tween/node_tweens.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelController.h"
#include "gameplay/NumberRunning.h"
#include "gameplay/RoundTexts.h"
#include "gameplay/TimeCountDown.h"
#include "services/AdsManager.h"
#include "services/DelayUtils.h"
#include "services/RatePopup.h"

namespace {

constexpr const char* TAG = "GameResult";

// Prefers the hub's round and falls back to GameController::THIS when there is no hub or the hub
// holds no round; may return nullptr.
GameController* Round() {
  if (GameStatic* hub = GameStatic::ins.get())
    if (GameController* round = hub->gameController.get()) return round;
  return GameController::THIS.get();
}

// An unset or destroyed label is skipped, so a scene may leave out some of the references.
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void SetActive(const engine::Handle<engine::Node>& node, bool active) {
  if (engine::Node* n = node.get()) n->set_active(active);
}

std::string Number(int value) { return StringUtils::getNumberDot(static_cast<double>(value)); }

}  // namespace

/* TEXT */

std::string GameResult::FormatSpeed(float gameSpeed) {
  float shown = gameSpeed / 10.0f;
  // An infinite or NaN speed would print as "inf" or "nan"; it is shown as 0 instead.
  if (!std::isfinite(shown)) shown = 0;
  // printf's general form gives "1.5", "2", "1e+10"; the decimal mark is the player's.
  char buffer[32];
  // Seven digits hide float noise: 11 / 10 is held as about 1.10000002 and still prints as "1.1".
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(shown));
  std::string text(buffer);
  const char mark = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
  for (char& c : text)
    if (c == '.') c = mark;
  return std::string(round_texts::TEXT_SPEED) + text;
}

/* REVIVAL OFFER */

void GameResult::showRevivalDialog(const std::string& name, int score, int best, int stars, float gameSpeed) {
  songName = name;
  currentScore = score;
  highScore = best;
  numStar = stars;
  speed = gameSpeed;
  // A new number makes callbacks left from an earlier offer fail their comparison with offer_.
  ++offer_;
  offerOpen_ = true;
  advertPending_ = false;
  timeUpDuringAdvert_ = false;

  SetActive(revivalDialog, true);
  timeRemain = static_cast<float>(totalTimeRemain);
  // With a total of 0 or less the bar starts empty, and on_update leaves such an offer alone
  // because timeRemain is not above 0.
  if (engine::Image* bar = timeImage.get()) bar->fill_amount = totalTimeRemain > 0 ? 1.0f : 0.0f;
  SetText(dialogCurrentScoreText, round_texts::TEXT_SCORE + Number(score));
  SetText(dialogHighScoreText, round_texts::TEXT_HIGH_SCORE + Number(best));
  SetActive(dialogStar1, numStar > 0);
  SetActive(dialogStar2, numStar > 1);
  SetActive(dialogStar3, numStar > 2);

  const engine::Handle<GameResult> self(this);
  // Copied by value: the callback must compare the number of its own offer, not whatever offer_
  // holds when it runs.
  const int offer = offer_;
  if (TimeCountDown* countDown = timeRemainCountDown.get())
    countDown->StartRun(
        totalTimeRemain,
        [self, offer](bool /*finished*/) {
          GameResult* g = self.get();
          if (g && g->offer_ == offer) g->onRevivalTimeUp();
        },
        nullptr);
}

void GameResult::hideRevivalDialog() {
  timeRemain = 0;
  // Stopped here: a countdown that ran on behind the hidden offer would open the results again.
  if (TimeCountDown* countDown = timeRemainCountDown.get()) countDown->Stop();
  SetActive(revivalDialog, false);
  if (!offerOpen_) return;
  // Cleared before the callback, so a second call made from inside onRevivalClosed returns above
  // and cannot run it twice.
  offerOpen_ = false;
  if (onRevivalClosed) onRevivalClosed();
}

bool GameResult::isShowRevivalDialog() const {
  const engine::Node* dialog = revivalDialog.get();
  return dialog && dialog->active_in_hierarchy();
}

void GameResult::onRevivalTimeUp() {
  // The countdown can still end after a reward has closed the offer; that late call stops here.
  if (!offerOpen_) return;
  // The player is watching the advert: its answer decides (a reward still revives).
  if (advertPending_) {
    timeUpDuringAdvert_ = true;
    return;
  }
  EndOfferWithResults();
}

void GameResult::EndOfferWithResults() {
  hideRevivalDialog();
  showGameResult();
}

void GameResult::showAdsRewardToRevival() {
  if (!offerOpen_ || advertPending_) return;
  // Set before the advert is requested, because the answer can come within this same call, as it
  // does when there is no AdsManager.
  advertPending_ = true;
  const engine::Handle<GameResult> self(this);
  const int offer = offer_;
  // Only the answer to the offer still open counts, once.
  auto current = [self, offer]() -> GameResult* {
    GameResult* g = self.get();
    if (!g || g->offer_ != offer || !g->offerOpen_ || !g->advertPending_) return nullptr;
    // Uses up the answer: if a second callback arrives for the same advert, current() gives it
    // nullptr.
    g->advertPending_ = false;
    return g;
  };
  auto success = [current] {
    GameResult* g = current();
    if (!g) return;
    // Closes the offer without hideRevivalDialog, so onRevivalClosed does not run for a revival.
    g->offerOpen_ = false;
    GameController* round = Round();
    if (!round) {
      engine::log_warning(TAG, "the revival was earned with no round to start again");
      return;
    }
    // The lost attempt's score stays in the level flow's totals; the same song starts again.
    if (LevelController* flow = LevelController::ins.get()) flow->AddScore(g->currentScore);
    round->ReviveRound();
  };
  auto failure = [current] {
    GameResult* g = current();
    if (!g) return;
    const GameController* round = Round();
    const bool roundOver = round && round->gameState == GameState::GAME_OVER;
    // A failed advert opens the results if the time ran out meanwhile, or if the round is over and
    // the results are not showing yet. Otherwise the offer stays open and the button works again.
    if (g->timeUpDuringAdvert_ || (roundOver && !g->isShowGameResult())) g->EndOfferWithResults();
  };
  auto skip = [current] {
    GameResult* g = current();
    if (!g) return;
    // Closed early: no reward, the offer stays open unless its time ran out meanwhile.
    if (g->timeUpDuringAdvert_) g->EndOfferWithResults();
  };
  // A missing AdsManager is handled as a failed advert, which also clears advertPending_.
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAd(success, failure, skip);
  else failure();
}

/* RESULTS */

void GameResult::showGameResult() { OpenResults(songName, currentScore, highScore, numStar, speed); }

void GameResult::showGameResult(const std::string& name, int score, int best, int stars, float gameSpeed) {
  // Must come before OpenResults, which ignores its stars argument; the reveal and the rating both
  // read numStar.
  numStar = stars;
  OpenResults(name, score, best, stars, gameSpeed);
  if (NumberRunning* rankText = rankTextRunning.get()) rankText->setText(round_texts::TEXT_RANK_WAITING);
  // No ranking service answers in this game: a "..." that never resolves says nothing.
  SetActive(rankLine, false);
}

void GameResult::OpenResults(const std::string& name, int score, int best, int /*stars*/, float gameSpeed) {
  SetText(songNameText, name);
  SetText(currentScoreText, Number(score));
  SetText(highScoreText, round_texts::TEXT_HIGH_SCORE + Number(best));
  SetText(speedText, FormatSpeed(gameSpeed));
  // Each opening gets a fresh chance to ask for a rating, so this is reset before the reveal that
  // leads to it.
  ratingAsked_ = false;
  playStarReveal();
  SetActive(resultScreen, true);
  if (NumberRunning* running = currentScoreRunning.get()) running->startRun(0, score, SCORE_RUN_TIME);
  start_routine(DelayUtils::waitThenRun(UNLOCK_CHECK_DELAY, [] {
    if (GameStatic* hub = GameStatic::ins.get())
      if (MainUIBase* menu = hub->mainUI.get()) menu->checkAndShowUnlockSong();
  }));
}

void GameResult::hideGameResult() { SetActive(resultScreen, false); }

bool GameResult::isShowGameResult() const {
  const engine::Node* screen = resultScreen.get();
  return screen && screen->active_in_hierarchy();
}

void GameResult::playStarReveal() {
  // A second opening replaces the first one's reveal rather than popping stars twice.
  for (engine::RoutineHandle routine : starRoutines_) stop_routine(routine);
  starRoutines_.clear();
  // Stopped routines never reach their own decrement, so the count starts again from 0; a leftover
  // would keep IsSettled false and block the rating.
  pendingStars_ = 0;
  const engine::Handle<engine::Node> stars[] = {star1, star2, star3};
  for (const auto& star : stars) SetActive(star, false);
  // Stops at the shorter of three and the list's length, so a scene with fewer glows, or none,
  // works.
  for (size_t i = 0; i < 3 && i < effectStar.size(); ++i) SetActive(effectStar[i], numStar > static_cast<int>(i));
  for (int k = 1; k <= 3 && numStar >= k; ++k) {
    engine::Node* star = stars[k - 1].get();
    if (!star) continue;
    // The star begins at no size, so the tween in revealStar has something to grow from once the
    // node is shown.
    star->transform().set_local_scale({0, 0, 0});
    // Counted before the routine starts, so the decrement always has a matching increment.
    ++pendingStars_;
    starRoutines_.push_back(start_routine(revealStar(k, stars[k - 1])));
  }
}

engine::Routine GameResult::revealStar(int k, engine::Handle<engine::Node> star) {
  // The waits run side by side from the opening: stars 1, 2 and 3 appear after 0.5, 1.0 and 1.5
  // seconds.
  co_await engine::wait_real_seconds(static_cast<float>(k) * STAR_STEP_TIME);
  --pendingStars_;
  engine::Node* node = star.get();
  if (!node) co_return;
  node->set_active(true);
  // Unscaled like the waits around it, so a slowed or paused game clock does not hold the star
  // back.
  engine::tween_scale(node, 1.0f, STAR_POP_TIME).set_unscaled();
  if (GameSounds* sounds = GameSounds::ins.get()) sounds->playStarResult(k);
  // A star that leaves others pending ends here; the last one goes on to the rating.
  if (pendingStars_ > 0) co_return;
  // The prompt comes over the results once the last star has popped in, not over the reveal.
  co_await engine::wait_real_seconds(STAR_POP_TIME);
  AskForRating();
}

bool GameResult::IsSettled() const {
  if (!isShowGameResult()) return true;
  if (pendingStars_ > 0) return false;
  // The last star is no longer pending while it still grows, so running tweens are checked as
  // well.
  for (const auto* star : {&star1, &star2, &star3})
    if (engine::Node* node = star->get(); node && engine::is_tweening(node)) return false;
  const NumberRunning* running = currentScoreRunning.get();
  return !(running && running->isRunning);
}

// numStar is stored as given, so a value such as 5 is reported as 3 and a negative one as 0.
int GameResult::StarsShown() const { return std::clamp(numStar, 0, 3); }

void GameResult::updateRankText(int newRank, int oldRank, int total) {
  rank = newRank;
  previousRank = oldRank;
  rankTotal = total;
  SetActive(rankLine, true);
  NumberRunning* rankText = rankTextRunning.get();
  if (!rankText) return;
  // Appended rather than "/" + text: GCC 12 warns falsely (-Wrestrict) on that form in release builds.
  std::string suffix(1, '/');
  suffix += Number(total);
  rankText->suffix = std::move(suffix);
  const engine::Handle<GameResult> self(this);
  rankText->startRun(oldRank, newRank, RANK_RUN_TIME, [self] {
    if (GameResult* g = self.get()) g->onRankRunDone();
  });
}

void GameResult::onRankRunDone() { AskForRating(); }

void GameResult::AskForRating() {
  // The stars and a ranking may both come to an end: one draw per result.
  if (numStar <= 1 || ratingAsked_) return;
  // Set even when no rating prompt is found, so the draw counts as made for this opening.
  ratingAsked_ = true;
  if (GameStatic* hub = GameStatic::ins.get())
    if (RatePopup* prompt = hub->ratePopup.get()) prompt->RandomShow();
}

/* PER FRAME */

void GameResult::on_update() {
  // Written as a negated comparison so that NaN also counts as no time left.
  if (!(timeRemain > 0)) return;
  // Uses the game clock, unlike the star reveal, which runs in real time.
  timeRemain -= engine::game_clock().delta_time();
  if (engine::Image* bar = timeImage.get())
    bar->fill_amount =
        totalTimeRemain > 0 ? std::clamp(timeRemain / static_cast<float>(totalTimeRemain), 0.0f, 1.0f) : 0.0f;
  // Without a countdown the bar's end is the end of the offer's time.
  if (!timeRemainCountDown && !(timeRemain > 0)) onRevivalTimeUp();
}
