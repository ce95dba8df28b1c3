#pragma once
// GameHub: the main scene hub as the game places it: GameStatic (core/GameStatic.h, which keeps
// GameStatic::ins, the fields, the back key and song readiness) with the parts the core cannot
// see: the round controller's state for the back key and the AlphaLoading overlay around a
// readiness check. Scenes add a GameHub where the hub belongs; other code reaches it as
// GameStatic::ins.
#include <optional>

#include "core/GameStatic.h"

class GameHub : public GameStatic {
 protected:
  std::optional<int> RoundGameState() const override;
  void StartLoadingOverlay() override;
  void EndLoadingOverlay() override;
};
