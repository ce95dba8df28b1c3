#pragma once
// GameHub: the main scene hub as the game places it: GameStatic (core/GameStatic.h, which keeps
// GameStatic::ins, the fields, the back key and song readiness) with the parts the core cannot
// see: the round controller's state for the back key, the AlphaLoading overlay around a
// readiness check, and the fetch of a song's missing files (SongDownloader), whose progress the
// overlay shows and which the back key on the overlay cancels; its failures are toasts. Scenes add a GameHub where the
// hub belongs; other code reaches it as GameStatic::ins.
#include <optional>

#include "core/GameStatic.h"
#include "engine/core/object.h"

class LevelController;
class SongDownloader;

class GameHub : public GameStatic {
 public:
  // The map data of the hub's round controller exchanges the two singers.
  void SwapStageCharacters() override;

 protected:
  std::optional<int> RoundGameState() const override;
  void StartLoadingOverlay() override;
  void EndLoadingOverlay() override;
  bool FetchSongFiles(const Song& song, const std::vector<std::string>& missing,
                      std::function<void(const std::string& failure)> done) override;
  void CancelFetch() override;
  void ShowSongToast(const std::string& text) override;

 private:
  engine::Handle<SongDownloader> download_;  ///< weak: the fetch under way
};

// The hub and the level flow are made by the first scene that needs them and kept across loads.
// Each returns the live one, making it (with the built-in catalogue) when there is none; the
// level flow is made without a start, so it points at the first song in story mode. nullptr only
// when no engine runs or there is no catalogue (logged).
GameStatic* EnsureGameHub();
LevelController* EnsureLevelController();
