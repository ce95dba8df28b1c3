#include "menus/HomeController.h"

#include "audio/AudioManager2.h"
#include "core/GamePrefs.h"
#include "core/LaunchCount.h"
#include "engine/services/app_services.h"
#include "menus/MenuTexts.h"
#include "menus/MenuToast.h"
#include "services/SceneFlow.h"

void HomeController::on_start() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic("menuTheme");
  scene_flow::EndOverlay();
  LaunchCount::CountThisLaunch();
  engine::app_services().vibrate(engine::HapticPulse::MEDIUM);
  // Said once a launch, where the player sees it: the log alone tells no player.
  if (gamePrefsShared() && !sharedFolderTold) {
    sharedFolderTold = true;
    ShowMenuToast(menu_texts::TOAST_SHARED_DATA_FOLDER);
  }
}

const char* HomeController::NextScene() {
  return LaunchCount::IsFirstLaunch() && !tutorialRoadTaken ? GAME_SCENE : MODE_SELECT_SCENE;
}

void HomeController::EnterGame() {
  // One press, one scene change: a second would start a second wait and load twice.
  if (isLoading) return;
  isLoading = true;
  scene_flow::PlaySfx("menuConfirm");
  scene_flow::StartOverlay();
  start_routine(scene_flow::WaitThen(1.0f, [] {
    const char* next = NextScene();
    if (next == GAME_SCENE) tutorialRoadTaken = true;
    scene_flow::LoadScene(next);
  }));
}
