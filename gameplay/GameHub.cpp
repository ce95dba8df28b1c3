#include "gameplay/GameHub.h"

#include "gameplay/GameController.h"
#include "ui/AlphaLoading.h"

std::optional<int> GameHub::RoundGameState() const {
  const GameController* round = gameController.get();
  if (!round) return std::nullopt;
  return static_cast<int>(round->gameState);
}

void GameHub::StartLoadingOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading();
}

void GameHub::EndLoadingOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->EndLoading();
}
