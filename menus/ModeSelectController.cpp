/*
 * Drives the ways out of mode selection: free play, a story week and home. A start raises the
 * overlay, sets isLoading and runs a routine that waits a second, copies the difficulty and loads
 * the next scene, through AdThen when adverts are due. While isLoading is set, further starts and
 * the back action are turned away.
 */
#include "menus/ModeSelectController.h"

#include "audio/AudioManager2.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "gameplay/LevelController.h"
#include "menus/SelectMode.h"
#include "services/SceneFlow.h"

void ModeSelectController::on_start() {
  if (GameStatic* hub = GameStatic::ins.get()) hub->currentScreen = ScreenType::MAIN_MENU_SCREEN;
  // Closes the overlay that the scene before left up while this one loaded.
  scene_flow::EndOverlay();
}

void ModeSelectController::CopyDifficulty() {
  LevelController* flow = LevelController::ins.get();
  const SelectMode* picker = selectMode.get();
  if (flow && picker) flow->gameDifficultMode = picker->currentDifficultMode;
}

void ModeSelectController::OnClickFreePlay() {
  if (isLoading) return;
  scene_flow::PlaySfx("menuConfirm");
  scene_flow::StartOverlay();
  isLoading = true;
  start_routine(freePlayRoutine());
}

void ModeSelectController::OnClickStoryMode() {
  scene_flow::PlaySfx("menuConfirm");
  if (engine::Node* panel = weekSelect.get()) panel->set_active(true);
}

void ModeSelectController::OnClickStartStoryMode() {
  if (isLoading) return;
  const LevelController* flow = LevelController::ins.get();
  // With week 2 unlocked, week 2 passes and week 3 stops here, before any sound, overlay or flag.
  if (!flow || LevelController::GetUnlockedWeek() < flow->currentWeek) return;  // a locked week
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
  scene_flow::PlaySfx("menuConfirm");
  scene_flow::StartOverlay();
  isLoading = true;
  start_routine(storyModeRoutine());
}

void ModeSelectController::OnBack() {
  if (isLoading) return;
  isLoading = true;
  scene_flow::StartOverlay();
  scene_flow::LoadScene(HOME_SCENE);
}

void ModeSelectController::loadLevelSelect() { scene_flow::LoadScene(LEVEL_SELECT_SCENE); }

void ModeSelectController::loadGameScene() { scene_flow::LoadScene(GAME_SCENE); }

engine::Routine ModeSelectController::freePlayRoutine() {
  co_await engine::wait_seconds(1.0f);
  // The picker is read after the wait, not at the click.
  CopyDifficulty();
  if (!scene_flow::AdvertsDue()) {
    loadLevelSelect();
    co_return;
  }
  // The advert may close long after this routine has ended, so the callback holds a weak handle
  // and does nothing once the controller is gone.
  const engine::Handle<ModeSelectController> self(this);
  scene_flow::AdThen(*this, [self] {
    if (ModeSelectController* c = self.get()) c->loadLevelSelect();
  });
}

engine::Routine ModeSelectController::storyModeRoutine() {
  co_await engine::wait_seconds(1.0f);
  // Comes before StartGame, so the level flow already holds the chosen difficulty when the week
  // starts.
  CopyDifficulty();
  LevelController* flow = LevelController::ins.get();
  // A start the level flow refuses (a week without songs) must not open a round of nothing.
  if (!flow || !flow->StartGame(GameMode::StoryMode, "")) {
    engine::log_error("ModeSelect", "story mode could not start its week: staying on mode selection");
    // The player stays on this screen, so the flag and the overlay are both undone to let the
    // buttons work again.
    isLoading = false;
    scene_flow::EndOverlay();
    co_return;
  }
  if (!scene_flow::AdvertsDue()) {
    loadGameScene();
    co_return;
  }
  const engine::Handle<ModeSelectController> self(this);
  scene_flow::AdThen(*this, [self] {
    if (ModeSelectController* c = self.get()) c->loadGameScene();
  });
}
