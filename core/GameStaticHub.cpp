// GameStatic as the main scene's hub: the instance, the back key, song readiness and the
// game-services sign-in.
#include <algorithm>
#include <cctype>

#include "core/BuiltInSongs.h"
#include "core/GameConstants.h"
#include "core/GameStatic.h"
#include "core/GameStaticParts.h"
#include "core/LaunchCount.h"
#include "core/MusicFiles.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/services/game_services.h"

using namespace game_static_parts;

namespace {

constexpr const char* HUB_TAG = TAG;
constexpr int ROUND_PREPARING = 0;
constexpr int ROUND_GAME_OVER = 3;

engine::GameServices* gameServicesOverride = nullptr;  ///< not owned
std::unique_ptr<engine::LocalGameServices> localGameServices;
const engine::Engine* localGameServicesEngine = nullptr;  ///< the engine whose queue the stand-in uses

const char* trueFalse(bool value) { return value ? "True" : "False"; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A downloaded copy in the data folder, or the one shipped with the game.
bool noteFilePresent(const std::string& key) {
  const std::string name = key + ".json";
  if (!engine::is_safe_file_name(name)) return false;
  return engine::files().exists(name) || engine::files().asset_exists("Level/" + name);
}

bool trackPresent(const std::string& track) {
  if (!engine::is_safe_file_name(track + ".mp3")) return false;
  return MusicFileInDataFolder(track) || engine::files().asset_exists(*MusicFileRelPath(track));
}

// The audio tracks the music player loads for the song.
std::vector<std::string> tracksOf(const Song& song) {
  if (song.hasVocal) return {song.GetInstrumentalAudioName(), song.GetVocalAudioName()};
  return {song.GetFileKey()};
}

}  // namespace

void GameStatic::on_create() {
  ins = engine::Handle<GameStatic>(this);
  // A scene that sets songData before adding the hub gets the pass now; the usual order (add,
  // then set the fields) gets it when the hub starts.
  if (songData) RunSongStatusPassOnce();
}

void GameStatic::on_start() {
  RunSongStatusPassOnce();
  isFirstTime = true;
  // The home screen counts the launch too; whichever starts first raises the counter.
  LaunchCount::CountThisLaunch();
}

void GameStatic::RunSongStatusPassOnce() {
  if (songStatusPassDone_) return;
  songStatusPassDone_ = true;
  initListSongStatus();
}

void GameStatic::on_update() {
  const engine::Input* input = engine::Input::current();
  if (!input) return;
  if (input->back_key_down()) HandleBackKey();
  if ((GameConstants::IS_DEBUG || GameConstants::IS_TEST_MODE) && input->key_down(engine::Key::C)) {
    engine::log_warning(HUB_TAG, "reset key: every stored value is deleted");
    prefs().remove_all();
    flush();
  }
}

void GameStatic::HandleBackKey() {
  HubMenu* menu = dynamic_cast<HubMenu*>(mainUI.get());
  if (currentScreen == ScreenType::MAIN_MENU_SCREEN) {
    if (menu) menu->quitGame();
    else engine::log_warning(HUB_TAG, "back key on the menu screen, but there is no main menu to quit from");
    return;
  }
  const std::optional<int> state = RoundGameState();
  if (!state) return;
  if (*state == ROUND_PREPARING) {
    if (menu) menu->showMainMenu();
    else engine::log_warning(HUB_TAG, "back key before the round started, but there is no main menu to go back to");
  } else if (*state == ROUND_GAME_OVER && menu) {
    if (menu->isRevivalDialogActive()) {
      menu->hideRevivalDialog();
      menu->showGameResult();
    } else if (menu->isGameResultActive()) {
      menu->hideGameResult();
      menu->showMainMenu();
    }
  }
}

/* SONG READINESS */

bool GameStatic::hasSongData(const std::string& id) {
  for (const auto& builtIn : BuiltInSongs::ids())
    if (equalsIgnoreCase(builtIn, id)) return true;
  if (!engine::is_safe_id(id)) {
    checkOutsideId(id, "note file");
    return false;
  }
  return engine::files().exists(id + ".json");
}

bool GameStatic::HasSongAudioFile(const Song& song) {
  for (const auto& track : tracksOf(song))
    if (!MusicFileInDataFolder(track)) return false;
  return true;
}

std::vector<std::string> GameStatic::MissingSongFiles(const Song& song, bool withOnlineAudio) {
  std::vector<std::string> missing;
  if (song.hasSongData && !noteFilePresent(song.GetFileKey()))
    missing.push_back("Level/" + song.GetFileKey() + ".json");
  if (!song.IsOnline || withOnlineAudio) {
    const std::vector<std::string> tracks = tracksOf(song);
    // A downloaded copy counts only once it passes what the download checks: one cut short or
    // damaged is moved aside here, so the shipped copy plays or the tap fetches it again.
    SetAsideUnplayableTracks(tracks, song.timeStart, song.timeEnd);
    for (const auto& track : tracks)
      if (!trackPresent(track)) missing.push_back("MusicData/" + track + ".mp3");
  }
  return missing;
}

void GameStatic::PlaySong(std::shared_ptr<Song> song, std::function<void()> onReady) {
  if (!song) {
    engine::log_error(HUB_TAG, "PlaySong without a song record; nothing is played");
    return;
  }
  if (fetching_) {
    engine::log_info(HUB_TAG, "a song download is under way; " + song->id + " is not started");
    return;
  }
  const std::vector<std::string> missing = MissingSongFiles(*song);
  bool dataReady = true, audioReady = true;
  for (const auto& path : missing) (path.starts_with("Level/") ? dataReady : audioReady) = false;
  engine::log_info(HUB_TAG, std::string("isSongDataReady :: ") + trueFalse(dataReady) +
                                " -- isSongAudioReady :: " + trueFalse(audioReady));
  StartLoadingOverlay();
  // An online song's audio is not part of the check above, but its round cannot play without it.
  const std::vector<std::string> wanted = MissingSongFiles(*song, true);
  if (wanted.empty()) {
    EndLoadingOverlay();
    if (onReady) onReady();
    return;
  }
  const engine::Handle<GameStatic> self(this);
  auto ready = std::make_shared<std::function<void()>>(std::move(onReady));
  auto done = [self, song, ready](const std::string& failure) {
    GameStatic* hub = self.get();
    if (!hub) return;
    hub->fetching_ = false;
    // Tested again: the files must now be where the loaders look.
    const std::vector<std::string> still = MissingSongFiles(*song, true);
    if (failure.empty() && still.empty()) {
      hub->EndLoadingOverlay();
      if (*ready) (*ready)();
      return;
    }
    hub->EndLoadingOverlay();
    const std::string text = failure.empty() ? "Download failed: " + song->id + " is still missing files" : failure;
    engine::log_error(HUB_TAG, "song " + song->id + " is not started: " + text);
    hub->ShowSongToast(text);
  };
  fetching_ = FetchSongFiles(*song, wanted, done);
  if (fetching_) return;
  EndLoadingOverlay();
  if (missing.empty()) {
    // Only an online song's audio is missing and nothing here can fetch it: it plays as it may.
    if (*ready) (*ready)();
    return;
  }
  std::string list;
  for (const auto& path : wanted) list += (list.empty() ? "" : ", ") + path;
  engine::log_error(HUB_TAG, "song " + song->id + " cannot be played: missing " + list);
  ShowSongToast("Cannot play " + (song->songName.empty() ? song->id : song->songName) + ": its files are missing");
}

void GameStatic::CancelSongFetch() {
  if (fetching_) CancelFetch();
}

/* GAME SERVICES */

void GameStatic::setGameServices(engine::GameServices* services) { gameServicesOverride = services; }

namespace {

// The services set with setGameServices, else the local stand-in of the running engine; nullptr
// while no engine runs.
engine::GameServices* currentGameServices() {
  if (gameServicesOverride) return gameServicesOverride;
  engine::Engine* running = engine::Engine::current();
  if (!running) return nullptr;
  if (!localGameServices || localGameServicesEngine != running) {
    localGameServices = std::make_unique<engine::LocalGameServices>(running->main_queue());
    localGameServicesEngine = running;
  }
  return localGameServices.get();
}

}  // namespace

void GameStatic::ShowLeaderboardScreen() {
  if (!IsConnectedGooglePlayService) return;
  if (engine::GameServices* services = currentGameServices()) services->show_leaderboard();
}

void GameStatic::ConnectToGooglePlayService() {
  if (IsConnectedGooglePlayService) return;
  engine::GameServices* services = currentGameServices();
  if (!services) {
    engine::log_warning(HUB_TAG, "game-services sign-in asked for while no engine runs");
    return;
  }
  services->sign_in([](bool signedIn) {
    engine::log_info(HUB_TAG, std::string("Connected to google play service :: ") + trueFalse(signedIn));
    IsConnectedGooglePlayService = signedIn;
  });
}
