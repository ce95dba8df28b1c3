#include "gameplay/RoundEndMenu.h"

#include <algorithm>

#include "audio/MusicController.h"
#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/services/app_services.h"
#include "gameplay/GameController.h"
#include "gameplay/GameResult.h"
#include "gameplay/GameUI.h"
#include "gameplay/LevelController.h"
#include "gameplay/RoundTexts.h"
#include "services/RatePopup.h"

namespace {

constexpr const char* TAG = "RoundEndMenu";

GameController* LiveRound() {
  if (GameStatic* hub = GameStatic::ins.get())
    if (GameController* round = hub->gameController.get()) return round;
  return GameController::THIS.get();
}

// The song's position in the built-in catalogue, -1 when it is not there.
int CatalogueIndex(const std::string& songId) {
  const GameStatic* hub = GameStatic::ins.get();
  if (!hub || !hub->songData) return -1;
  const SongList& songs = hub->songData->listSong;
  for (size_t i = 0; i < songs.size(); ++i)
    if (songs[i] && songs[i]->id == songId) return static_cast<int>(i);
  return -1;
}

std::string SongNameOf(const GameController& round) {
  const Song* song = round.CurrentSong();
  return song ? song->songName : round.songID;
}

}  // namespace

/* LIFECYCLE */

void RoundEndMenu::on_create() {
  // The back key asks the hub's main menu; in a round without the menus, that is this one.
  if (GameStatic* hub = GameStatic::ins.get())
    if (!hub->mainUI) hub->mainUI = engine::Handle<MainUIBase>(this);
}

void RoundEndMenu::on_start() {
  const engine::Handle<RoundEndMenu> self(this);
  if (engine::Button* button = resultButton.get())
    button->on_click.add([self] {
      if (RoundEndMenu* menu = self.get()) menu->OnResultButton();
    });
  if (engine::Button* button = homeButton.get())
    button->on_click.add([self] {
      if (RoundEndMenu* menu = self.get()) menu->OnHomeButton();
    });
  if (GameResult* result = gameResult.get())
    result->onRevivalClosed = [] {
      // No revival: the round is over for good (its score goes to the level flow there).
      if (GameController* round = LiveRound()) round->gameOver();
    };
}

/* ROUND ENDINGS */

float RoundEndMenu::ShownSpeed(const GameController& round) { return round.SpeedMultiple() * round.gameSpeed * 10.0f; }

int RoundEndMenu::RoundStars(const GameController& round) {
  MusicController* music = round.GetMusicController();
  return music ? std::clamp(music->GetGameStarByNotePass(0), 0, 3) : 0;
}

void RoundEndMenu::ShowSongEnd(GameController& round) {
  GameResult* result = gameResult.get();
  if (!result) {
    round.NextLevel();
    return;
  }
  const int stars = RoundStars(round);
  // A round whose audio failed proves nothing: its stars would follow audio that never played.
  if (round.LoadFailed())
    engine::log_error(TAG, "the round of song " + round.songID + " had no working audio; its result is not stored");
  else RecordRoundEnd(round.songID, round.numbers.score, stars);
  SetResultButton(After::NEXT_SONG);
  result->showGameResult(SongNameOf(round), round.numbers.score, GameStatic::getHighScore(round.songID), stars,
                         ShownSpeed(round));
}

void RoundEndMenu::ShowLostRound(GameController& round) {
  SetResultButton(After::HOME);
  showGameOver(SongNameOf(round), round.numbers.score, RoundStars(round), round.songID, ShownSpeed(round));
}

void RoundEndMenu::showGameOver(const std::string& songName, int score, int stars, const std::string& songId,
                                float speed) {
  RecordRoundEnd(songId, score, stars);
  const int best = GameStatic::getHighScore(songId);
  GameResult* result = gameResult.get();
  if (!result) {
    engine::log_warning(TAG, "the round was lost with no results screen to show");
    return;
  }
  const GameStatic* hub = GameStatic::ins.get();
  const int revivals = hub ? hub->numberRevival : 0;
  if (revivals < GameConstants::MAX_REVIVAL) result->showRevivalDialog(songName, score, best, stars, speed);
  else result->showGameResult(songName, score, best, stars, speed);
}

bool RoundEndMenu::RecordRoundEnd(const std::string& songId, int score, int stars) {
  // Everything one round end stores (best score, best stars, the unlock it earns with its
  // counters) goes in one transaction: a kill leaves all of it or none.
  engine::Prefs::Group group(GamePrefs());
  GameStatic* hub = GameStatic::ins.get();
  const std::shared_ptr<Song> song = hub ? hub->getSongByID(songId) : nullptr;
  const int need = GameStatic::getNumberStarNeedToUnLock(GameStatic::getTotalNumberSongUnlock());
  // Decided before the round's stars are stored: only the round that first reaches the price pays.
  const bool earned = !(song && song->IsOnline) && GameStatic::getHighScoreStar(songId) < need && stars >= need;
  GameStatic::saveRoundBest(songId, score, stars);
  const std::string index = std::to_string(CatalogueIndex(songId));
  if (!earned) {
    engine::log_info(TAG, "TrackLevelFail index " + index);
    return false;
  }
  const std::vector<std::string> next = hub ? hub->getListSongIDToUnlock(songId, 1) : std::vector<std::string>{};
  if (!next.empty()) {
    // Announced by the catalogue when it next opens, however long that takes; kept in the
    // stored state so neither a quit nor a story round in between loses it.
    GameStatic::addUnannouncedUnlock(next.front());
    GameStatic::setSongStatus(next.front(), 1);
    GameStatic::setLastSongsUnlock(next.front());
    GameStatic::countTotalNumberSongUnlock();
  }
  engine::log_info(TAG, "TrackLevelComplete index " + index);
  return true;
}

/* THE RESULTS' BUTTONS */

void RoundEndMenu::SetResultButton(After after) {
  after_ = after;
  left_ = false;
  engine::Button* button = resultButton.get();
  engine::Text* label = button ? button->node()->get_component_in_children<engine::Text>(true) : nullptr;
  if (label) label->text = after == After::NEXT_SONG ? round_texts::TEXT_NEXT : round_texts::TEXT_HOME;
  if (engine::Button* home = homeButton.get()) home->node()->set_active(after == After::NEXT_SONG);
}

void RoundEndMenu::OnHomeButton() {
  if (left_ || after_ != After::NEXT_SONG) return;
  left_ = true;
  GameController* round = LiveRound();
  if (!round) {
    engine::log_warning(TAG, "the results were closed with no round to go on from");
    return;
  }
  // The finished song's score belongs to the week's run, as it would on the way to the next song.
  if (LevelController* flow = LevelController::ins.get()) flow->AddScore(round->numbers.score);
  round->GoToHome();
}

void RoundEndMenu::OnResultButton() {
  // One way out: a second press would add the score again or start a second scene change.
  if (left_ || after_ == After::NONE) return;
  left_ = true;
  GameController* round = LiveRound();
  if (!round) {
    engine::log_warning(TAG, "the results were closed with no round to go on from");
    return;
  }
  if (after_ == After::NEXT_SONG) round->NextLevel();
  else round->GoToHome();
}

/* HUB MENU */

void RoundEndMenu::quitGame() { engine::app_services().quit(); }

void RoundEndMenu::showMainMenu() {
  if (left_) return;
  left_ = true;
  if (GameController* round = LiveRound()) round->GoToHome();
}

bool RoundEndMenu::isRevivalDialogActive() const {
  const GameResult* result = gameResult.get();
  return result && result->isShowRevivalDialog();
}

bool RoundEndMenu::isGameResultActive() const {
  const GameResult* result = gameResult.get();
  return result && result->isShowGameResult();
}

void RoundEndMenu::hideRevivalDialog() {
  if (GameResult* result = gameResult.get()) result->hideRevivalDialog();
}

void RoundEndMenu::showGameResult() {
  if (GameResult* result = gameResult.get()) result->showGameResult();
}

void RoundEndMenu::hideGameResult() {
  if (GameResult* result = gameResult.get()) result->hideGameResult();
}

/* BUILDING */

RoundEndMenu* BuildRoundEnd(engine::Node* canvas, GameUI* ui) {
  engine::Button* button = nullptr;
  engine::Button* home = nullptr;
  GameResult* result = BuildGameResult(canvas, &button, &home);
  RatePopup* prompt = BuildRatePopup(canvas);
  if (GameStatic* hub = GameStatic::ins.get()) hub->ratePopup = engine::Handle<RatePopup>(prompt);
  auto* menu = result->node()->add_component<RoundEndMenu>();
  menu->gameResult = engine::Handle<GameResult>(result);
  menu->resultButton = engine::Handle<engine::Button>(button);
  menu->homeButton = engine::Handle<engine::Button>(home);
  if (ui) ui->gReplayScreen = result->revivalDialog;
  return menu;
}
