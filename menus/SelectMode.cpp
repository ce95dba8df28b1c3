/*
 * Keeps one difficulty node of a list active, steps the choice round a ring of three values, and
 * redraws the nodes at the start and after each step.
 */
#include "menus/SelectMode.h"

#include "services/AdsManager.h"

void SelectMode::on_start() {
  // With no level flow, the picker keeps the value it already holds.
  if (const LevelController* flow = LevelController::ins.get()) currentDifficultMode = flow->gameDifficultMode;
  refreshModeView();
}

void SelectMode::refreshModeView() {
  for (size_t i = 0; i < listDifficultMode.size(); ++i)
    if (engine::Node* n = listDifficultMode[i].get())
      n->set_active(static_cast<int>(i) == static_cast<int>(currentDifficultMode));
}

void SelectMode::Step(int by) {
  int mode = static_cast<int>(currentDifficultMode) + by;
  if (mode >= 3) mode = 0;
  if (mode < 0) mode = 2;
  currentDifficultMode = static_cast<DifficultMode>(mode);
  refreshModeView();
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowAdsAndLoading(false, nullptr, nullptr);
}

void SelectMode::NextMode() { Step(1); }

void SelectMode::PreviousMode() { Step(-1); }
