#include "gameplay/GameHub.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapData.h"
#include "ui/AlphaLoading.h"

std::optional<int> GameHub::RoundGameState() const {
  const GameController* round = gameController.get();
  if (!round) return std::nullopt;
  return static_cast<int>(round->gameState);
}

void GameHub::SwapStageCharacters() {
  if (GameController* round = gameController.get())
    if (MapData* map = round->mapData.get()) map->SwapCharacter();
}

void GameHub::StartLoadingOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading();
}

void GameHub::EndLoadingOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->EndLoading();
}

GameStatic* EnsureGameHub() {
  if (GameStatic* hub = GameStatic::ins.get()) return hub;
  engine::Node* holder = engine::create_node("GameStatic");
  holder->keep_across_loads();
  auto* hub = holder->add_component<GameHub>();
  hub->songData = BuiltInSongData();
  return hub;
}

LevelController* EnsureLevelController() {
  if (LevelController* flow = LevelController::ins.get()) return flow;
  engine::Node* holder = engine::create_node("LevelController");
  auto* flow = holder->add_component<LevelController>();
  if (!flow->is_alive()) return nullptr;
  flow->songData = BuiltInSongData();
  if (!flow->songData || flow->songData->listSong.empty()) {
    engine::log_error("GameHub", "no catalogue: the level flow has no song to play");
    return nullptr;
  }
  return flow;
}
