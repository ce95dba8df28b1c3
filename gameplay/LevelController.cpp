/*
 * Resolves which song is played from two pieces of state: an index into the song list and an
 * optional song from outside it, which wins while it is set. GetCurrentSong is where the two meet,
 * so a jump to another index also clears the outside song. StartGame sets the choice and zeroes
 * the totals, NextSong and PreviousSong step the index, and AddScore credits whichever song is
 * current when it is called, so a round's score must go in before the step. The console commands
 * are static and reach the instance through ins.
 */
#include "gameplay/LevelController.h"

#include <string>
#include <vector>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/console/console.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "gameplay/GameController.h"
#include "gameplay/MapTemplates.h"
#include "gameplay/RoundRules.h"

namespace {

constexpr const char* TAG = "LevelController";

void logUnknownId(const std::string& id) { engine::log_error(TAG, "Can not find level id " + id); }

}  // namespace

/* LIFECYCLE */

void LevelController::on_create() {
  if (ins && ins.get() != this) {
    // The copy that a reloaded scene brings along: the first level flow keeps the choice.
    engine::destroy(node());
    // Leaving here keeps the copy from replacing ins, registering the commands a second time or
    // becoming the live flow.
    return;
  }
  node()->keep_across_loads();
  ins = engine::Handle<LevelController>(this);

  if (engine::Console* console = engine::Console::current()) {
    console->add_command("cl", "Change level", &LevelController::ChangeLevel);
    console->add_command("nl", "Next level", &LevelController::NextLevel);
    console->add_command("cw", "Change week", &LevelController::ChangeWeek);
    console->add_command("cli", "Change level id", &LevelController::ChangeLevelId);
  } else {
    engine::log_warning(TAG, "no debug console; \"cl\", \"nl\", \"cw\" and \"cli\" are not registered");
  }

  ILevelFlow::SetLive(this);
}

/* QUERIES */

const SongList& LevelController::songs() const {
  // Static because a reference is returned: a local empty list would be gone before the caller
  // could read it.
  static const SongList none;
  return songData ? songData->listSong : none;
}

int LevelController::FindSongIndex(const std::string& id) const {
  const SongList& list = songs();
  // Null entries are skipped but still counted, so the result indexes the list itself: in {null,
  // A}, A is at 1. With duplicate ids the first one wins.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->id == id) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<Song> LevelController::GetCurrentSong() const {
  if (outsideSong) return outsideSong;
  const SongList& list = songs();
  // An empty list fails here too, since index 0 is not below size 0.
  if (currentSongId < 0 || static_cast<size_t>(currentSongId) >= list.size()) {
    engine::log_error(TAG, "song index " + std::to_string(currentSongId) + " lies outside the song list (" +
                               std::to_string(list.size()) + " songs)");
    return nullptr;
  }
  return list[static_cast<size_t>(currentSongId)];
}

SongList LevelController::GetWeekSong(int week) const {
  SongList result;
  for (const auto& song : songs())
    if (song && song->week == week) result.push_back(song);
  return result;
}

std::shared_ptr<Song> LevelController::StageLenderFor(const Song& song) const {
  if (engine::has_template(MapTemplateName(song.id))) return nullptr;
  // The song's own week goes first so that it is preferred; the loop then adds it again,
  // harmlessly. For week 2 with a highest week of 2 the order is 2, 0, 1, 2.
  std::vector<int> weeks{song.week};
  for (int week = 0; week <= GetMaxWeek(); ++week) weeks.push_back(week);
  for (int week : weeks)
    for (const auto& other : GetWeekSong(week))
      if (other && engine::has_template(MapTemplateName(other->id))) return other;
  return nullptr;
}

int LevelController::GetMaxWeek() const {
  const SongList& list = songs();
  if (list.empty() || !list.back()) {
    engine::log_error(TAG, "the song list is empty; there is no week but 0");
    return 0;
  }
  // Gives the highest week only while the list is ordered by week.
  return list.back()->week;
}

int LevelController::GetUnlockedWeek() { return GamePrefs().get_int(KEY_CURRENT_WEEK_UNLOCK, 0); }

/* PLAY */

bool LevelController::StartGame(GameMode mode, const std::string& levelId, std::shared_ptr<Song> record) {
  if (songs().empty()) {
    engine::log_error(TAG, "cannot start a game: the song list is empty");
    return false;
  }
  std::string id = levelId;
  if (mode == GameMode::StoryMode) {
    const SongList week = GetWeekSong(currentWeek);
    if (week.empty()) {
      // Refused before anything changes, so the menus keep a consistent choice to retry with.
      engine::log_error(TAG, "cannot start story mode: week " + std::to_string(currentWeek) + " has no songs");
      return false;
    }
    id = week.front()->id;
  }

  // The refusals are all above this line; from here on the fields change and the start succeeds.
  gameMode = mode;
  if (mode == GameMode::StoryMode) isSwapCharacter = false;
  // Must precede GetCurrentSong below, which would otherwise still return the previous start's
  // outside song.
  outsideSong.reset();
  const int index = FindSongIndex(id);
  // The list is searched first, so a record whose id is also in the list is ignored in favour of
  // the list's own song.
  if (index < 0 && mode == GameMode::FreePlay && record && record->id == id) {
    outsideSong = std::move(record);
  } else if (index < 0) {
    currentSongId = 0;
    logUnknownId(id);
  } else {
    currentSongId = index;
  }
  if (mode == GameMode::FreePlay) {
    if (const auto song = GetCurrentSong()) currentWeek = song->week;
  }
  currentScore = 0;
  weekScore = 0;
  // Makes the first AddScore open a fresh week total, as long as no song has week -1.
  scoredWeek = -1;
  return true;
}

std::shared_ptr<Song> LevelController::NextSong() {
  if (outsideSong) return nullptr;  // a song from outside the list has no neighbours in it
  std::shared_ptr<Song> next;
  // The size is made signed before the subtraction: an empty list gives -1, where unsigned
  // arithmetic would wrap to a huge bound.
  if (currentSongId < static_cast<int>(songs().size()) - 1) {
    ++currentSongId;
    next = GetCurrentSong();
  }
  const int unlockedWeek = GetUnlockedWeek();
  // With week 1 unlocked, stepping to a song of week 2 stores 2; stepping on within week 2 then
  // stores nothing, because 2 > 2 is false.
  if (gameMode == GameMode::StoryMode && (!next || next->week > unlockedWeek)) {
    // One week at a time, however far the next song's week lies.
    GamePrefs().set_int(KEY_CURRENT_WEEK_UNLOCK, unlockedWeek + 1);
    GamePrefs().save();
  }
  return next;
}

std::shared_ptr<Song> LevelController::PreviousSong() {
  if (outsideSong || currentSongId <= 0) return nullptr;
  --currentSongId;
  return GetCurrentSong();
}

void LevelController::AddScore(int score) {
  const auto song = GetCurrentSong();
  currentScore = RoundRules::AddPoints(currentScore, score);
  if (!song) {
    // The totals still count the round; there is no song, so no best score and no week to offer it to.
    return;
  }
  // Only consecutive rounds add up: after weeks 1, 1, 2, 1 the fourth round starts week 1's total
  // again from its own score.
  if (song->week == scoredWeek) {
    weekScore = RoundRules::AddPoints(weekScore, score);
  } else {
    scoredWeek = song->week;
    weekScore = score;
  }
  // The song's, the story's and the week's bests change together or not at all.
  engine::Prefs::Group group(GamePrefs());
  GameStatic::saveHighScore(song->id, score);
  GameStatic::saveHighScore(KEY_MODE_STORY, currentScore);
  GameStatic::saveHighScore(PREFIX_WEEK + std::to_string(scoredWeek), weekScore);
}

/* DEBUG COMMANDS */

void LevelController::ReloadRound() {
  GameStatic* hub = GameStatic::ins.get();
  if (!hub) return;
  // Without a round to reload, the caller's new index still stands for the next reader of
  // GetCurrentSong.
  if (GameController* round = hub->gameController.get()) round->ReloadScene();
}

void LevelController::ChangeLevel(int index) {
  LevelController* flow = ins.get();
  if (!flow) {
    engine::log_warning(TAG, "no level flow exists; \"cl\" does nothing");
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= flow->songs().size()) {
    // A round started on an index outside the list would have no song to play.
    engine::log_error(TAG, "cannot change to level " + std::to_string(index) + ": the list holds " +
                               std::to_string(flow->songs().size()) + " songs");
    return;
  }
  flow->currentSongId = index;
  // Cleared before the reload, or GetCurrentSong would keep returning the outside song whatever
  // the index says.
  flow->outsideSong.reset();
  ReloadRound();
}

void LevelController::NextLevel() {
  LevelController* flow = ins.get();
  if (!flow) {
    engine::log_warning(TAG, "no level flow exists; \"nl\" does nothing");
    return;
  }
  // The range check is left to ChangeLevel: from index 6 of 7 songs it receives 7 and refuses.
  ChangeLevel(flow->currentSongId + 1);
}

void LevelController::ChangeWeek(int week) {
  LevelController* flow = ins.get();
  if (!flow) {
    engine::log_warning(TAG, "no level flow exists; \"cw\" does nothing");
    return;
  }
  const SongList songsOfWeek = flow->GetWeekSong(week);
  if (songsOfWeek.empty()) {
    engine::log_error(TAG, "cannot change to week " + std::to_string(week) + ": it has no songs");
    return;
  }
  // GetWeekSong drops null entries, so front() can be dereferenced once the list is known not to
  // be empty.
  flow->currentSongId = flow->FindSongIndex(songsOfWeek.front()->id);
  flow->outsideSong.reset();
  ReloadRound();
}

void LevelController::ChangeLevelId(std::string id) {
  LevelController* flow = ins.get();
  if (!flow) {
    engine::log_warning(TAG, "no level flow exists; \"cli\" does nothing");
    return;
  }
  const int index = flow->FindSongIndex(id);
  if (index < 0) {
    flow->currentSongId = 0;
    flow->outsideSong.reset();
    logUnknownId(id);
    return;
  }
  flow->currentSongId = index;
  flow->outsideSong.reset();
  ReloadRound();
}
