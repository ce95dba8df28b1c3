/*
 * Fills in the hooks that GameStatic leaves open, reaching the round, the loading overlay, the
 * downloader and the toasts. The song fetch carries most of the work: a list of missing paths
 * becomes one SongFetchPlan, SongDownloader takes it with the caller's done callback, and progress
 * goes to AlphaLoading, whose back action asks the hub to cancel. Two free functions return the
 * live hub or level flow, or create one.
 */
#include "gameplay/GameHub.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/LevelController.h"
#include "gameplay/MapData.h"
#include "remote/SongDownloader.h"
#include "services/SceneFlow.h"
#include "ui/AlphaLoading.h"
#include "ui/ToastManager.h"

// An empty result means that no round is alive, which is not the same as a state whose number is
// 0.
std::optional<int> GameHub::RoundGameState() const {
  const GameController* round = gameController.get();
  if (!round) return std::nullopt;
  return static_cast<int>(round->gameState);
}

void GameHub::SwapStageCharacters() {
  if (GameController* round = gameController.get())
    if (MapData* map = round->mapData.get()) map->SwapCharacter();
}

void GameHub::StartLoadingOverlay() { scene_flow::StartOverlay(); }

void GameHub::EndLoadingOverlay() { scene_flow::EndOverlay(); }

bool GameHub::FetchSongFiles(const Song& song, const std::vector<std::string>& missing,
                             std::function<void(const std::string& failure)> done) {
  SongFetchPlan plan;
  plan.songId = song.id;
  plan.songName = song.songName;
  plan.timeStart = song.timeStart;
  plan.timeEnd = song.timeEnd;
  // Each path sets the note file flag or adds a track; a path of neither kind is passed over
  // without an error.
  for (const std::string& path : missing) {
    if (path.starts_with("Level/")) {
      // The one-song request stores the note file under the record's id, where the loader looks
      // for a record whose files are named after its id.
      if (song.GetFileKey() != song.id) {
        engine::log_error("GameHub", "the note file of " + song.id + " is named " + song.GetFileKey() +
                                         ", which the backend does not serve");
        // Leaves before a downloader exists, so done is not called here and false is the caller's
        // answer.
        return false;
      }
      plan.noteFile = true;
    } else if (path.starts_with("MusicData/") && path.ends_with(".mp3")) {
      // Cuts the 10 characters of the folder and the 4 of the extension: "MusicData/abc.mp3" has
      // 17 characters, so substr(10, 3) gives "abc".
      plan.tracks.push_back(path.substr(10, path.size() - 14));
    }
  }
  const engine::Handle<GameHub> self(this);
  SongDownloader* downloader = SongDownloader::Start(
      std::move(plan),
      [](float fraction) {
        if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->ShowProgress(fraction);
      },
      std::move(done));
  if (!downloader) return false;
  // Lets CancelFetch reach this download later; the next fetch that starts replaces it.
  download_ = engine::Handle<SongDownloader>(downloader);
  if (AlphaLoading* overlay = AlphaLoading::Instance()) {
    overlay->ShowProgress(0.0f);
    // The overlay may outlive the hub, so the action holds a handle and does nothing once the hub
    // is gone.
    overlay->SetBackAction([self] {
      if (GameHub* hub = self.get()) hub->CancelSongFetch();
    });
  }
  return true;
}

void GameHub::CancelFetch() {
  if (SongDownloader* downloader = download_.get()) downloader->Cancel();
}

void GameHub::ShowSongToast(const std::string& text) {
  engine::log_info("Toast", text);
  if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast(text, false, nullptr);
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
  // The new component can already be dead when add_component returns, so this is tested before its
  // fields are touched.
  if (!flow->is_alive()) return nullptr;
  flow->songData = BuiltInSongData();
  if (!flow->songData || flow->songData->listSong.empty()) {
    engine::log_error("GameHub", "no catalogue: the level flow has no song to play");
    return nullptr;
  }
  return flow;
}
