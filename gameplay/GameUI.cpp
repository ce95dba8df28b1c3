/*
 * Runs the count-in as a coroutine, rewrites the score line, and turns button presses into calls
 * on the round controller. Handlers look the controller up through Round() at the moment of the
 * press, so a missing round ends in a logged warning instead of a null call. ShowReplayScreen and
 * ShowAdsRewardToRevival share one flag, which limits each showing to a single revival request.
 * The advert's outcome comes back through callbacks that either restart the round or end it.
 */
#include "gameplay/GameUI.h"

#include <charconv>
#include <cmath>
#include <string>

#include "audio/AudioManager2.h"
#include "core/GameStatic.h"
#include "core/Song.h"
#include "core/StringUtils.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelController.h"
#include "services/AdsManager.h"

namespace {

constexpr const char* TAG = "GameUI";

// At most two decimals, without trailing zeros, in the C locale whatever the process locale:
// 98.25, 66.5, 100.
std::string formatAccuracy(float accuracy) {
  // Infinity and NaN would otherwise be printed as words in the score line.
  if (!std::isfinite(accuracy)) return "0";
  char buffer[64];
  // The largest float needs 39 digits, a sign, the point and two decimals, so 64 characters always
  // suffice and the error code needs no check.
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(accuracy), std::chars_format::fixed, 2);
  std::string text(buffer, result.ptr);
  // The point stops the trimming: "100.00" shrinks to "100." and then "100", never to "1".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

GameController* GameUI::Round() {
  if (GameStatic* hub = GameStatic::ins.get())
    if (GameController* round = hub->gameController.get()) return round;
  return GameController::THIS.get();
}

/* COUNT-IN */

void GameUI::StartGameCount() {
  // Two count-ins at once would show two steps and play every sound twice.
  stop_routine(countRoutine_);
  countRoutine_ = start_routine(CountDown());
}

engine::Routine GameUI::CountDown() {
  if (engine::Node* holder = gStartGameCountDown.get()) holder->set_active(true);
  int counter = COUNT_START;
  for (;;) {
    co_await engine::wait_seconds(COUNT_STEP_SECONDS);
    // Counter 4 shows position 3, and counter 0 gives -1, which matches no element and hides them
    // all. The cast keeps that comparison signed.
    for (size_t j = 0; j < listCountDown.size(); ++j)
      if (engine::Node* step = listCountDown[j].get()) step->set_active(static_cast<int>(j) == counter - 1);
    // The number rises as the counter falls: 4 plays "count1", 0 plays "count5".
    if (AudioManager2* audio = AudioManager2::Instance())
      audio->PlaySFX(std::string(COUNT_SOUND_PREFIX) + std::to_string(COUNT_START + 1 - counter));
    --counter;
    // Tested after the decrement, so the pass with counter 0 still runs.
    if (counter < 0) break;
  }
  if (engine::Node* holder = gStartGameCountDown.get()) holder->set_active(false);
}

/* INFORMATION LINE */

std::string GameUI::FormatScoreInfo(const std::string& singer, const std::string& songName, long long total, int misses,
                                    float accuracy) {
  // The spacing is the game's own: a space opens the second line, none follows the colons.
  return singer + " | " + songName + "\n Score:" + StringUtils::getNumberDot(static_cast<double>(total)) +
         " | Misses:" + std::to_string(misses) + " | Accuracy:" + formatAccuracy(accuracy) + "%";
}

void GameUI::UpdateScoreInfo(const RoundNumbers& numbers, long long earlier, const Song* song) {
  engine::Text* text = textInfo.get();
  if (!text) return;
  text->text = FormatScoreInfo(song ? song->singer : "", song ? song->songName : "", earlier + numbers.score,
                               numbers.missCount, numbers.Accuracy());
}

/* SCREENS AND BUTTONS */

void GameUI::ShowReplayScreen() {
  revivalAsked_ = false;
  if (engine::Node* screen = gReplayScreen.get()) screen->set_active(true);
}

void GameUI::OnPauseButtonClick(engine::Node* pauseScreen) {
  if (pauseScreen) pauseScreen->set_active(true);
  if (GameController* round = Round()) round->PauseGame();
  else engine::log_warning(TAG, "pause pressed with no round running");
}

void GameUI::OnPauseScreenPlayButtonClick(engine::Node* pauseScreen) {
  if (pauseScreen) pauseScreen->set_active(false);
  if (GameController* round = Round()) round->ResumeGame();
  else engine::log_warning(TAG, "resume pressed with no round running");
}

void GameUI::OnPauseScreenExitButtonClick() {
  if (GameController* round = Round()) round->GoToHome();
  else engine::log_warning(TAG, "exit pressed with no round running");
}

void GameUI::ShowAdsRewardToRevival() {
  // One offer per lost round: a second press would end the round twice or add its score twice.
  if (revivalAsked_) return;
  // Set before the round is looked up, so a press that finds none also uses up the offer until
  // ShowReplayScreen clears the flag.
  revivalAsked_ = true;
  // The callbacks hold this handle, not a raw pointer, and resolve it again when they run, as the
  // round may be gone by then.
  const engine::Handle<GameController> round(Round());
  if (!round) {
    engine::log_warning(TAG, "revival asked for with no round running");
    return;
  }
  auto endRound = [round] {
    if (GameController* r = round.get()) r->gameOver();
  };
  AdsManager* ads = AdsManager::Instance();
  if (!ads) {
    endRound();
    return;
  }
  ads->ShowRewardedAd(
      [round] {
        GameController* r = round.get();
        if (!r) return;
        // The lost attempt's score stays in the totals; the same song starts again.
        if (LevelController* flow = LevelController::ins.get()) flow->AddScore(r->numbers.score);
        r->ReviveRound();
      },
      endRound, endRound);
}
