/*
 * Draws the level flow's current week and moves it with the arrows. The panel holds no week of its
 * own: NextWeek and PrevWeek change the flow's currentWeek and redraw through refreshWeek, whose
 * result tells them whether to go on.
 */
#include "menus/WeekSelect.h"

#include <string>

#include "core/StringUtils.h"
#include "gameplay/HighScore.h"
#include "gameplay/LevelController.h"

namespace {

void show(const engine::Handle<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.get()) n->set_active(shown);
}

}  // namespace

void WeekSelect::on_enable() { refreshWeek(); }

bool WeekSelect::refreshWeek() {
  const LevelController* flow = LevelController::ins.get();
  if (!flow) return false;
  const int week = flow->currentWeek;
  const int unlocked = LevelController::GetUnlockedWeek();
  const SongList songs = flow->GetWeekSong(week);
  // Checked before anything is drawn; it also makes songs.front() below valid.
  if (songs.empty()) return false;
  for (size_t i = 0; i < listTracks.size(); ++i) {
    engine::Text* label = listTracks[i].get();
    if (!label) continue;
    // Labels beyond the week's songs are hidden: five labels and three songs leave two off.
    label->node()->set_active(i < songs.size());
    if (i < songs.size()) label->text = songs[i]->songName;
  }
  if (HighScore* best = highScore ? highScore->get_component<HighScore>() : nullptr)
    best->RefreshInfo(LevelController::PREFIX_WEEK + std::to_string(week));
  if (engine::Text* title = currentWeek.get()) title->text = StringUtils::ToUpper(songs.front()->singer);
  // With week 2 unlocked, week 2 shows the start button and week 3 the lock.
  show(gLockWeek, unlocked < week);
  show(gStartGame, unlocked >= week);
  show(gNextWeek, week < flow->GetMaxWeek());
  show(gPrevWeek, week > 0);
  return true;
}

void WeekSelect::NextWeek() {
  LevelController* flow = LevelController::ins.get();
  if (!flow) return;
  // Weeks without songs are stepped over: from week 1, with week 2 empty, one press lands on week
  // 3.
  do {
    if (flow->currentWeek >= flow->GetMaxWeek()) return;
    ++flow->currentWeek;
  } while (!refreshWeek());
}

void WeekSelect::PrevWeek() {
  LevelController* flow = LevelController::ins.get();
  if (!flow) return;
  while (flow->currentWeek > 0) {
    --flow->currentWeek;
    if (refreshWeek()) return;
  }
}
