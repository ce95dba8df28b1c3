// tapfall: the game's executable. Opens the window (or runs headless), loads the first scene and
// runs frames until the window closes or a frame or time limit is reached.
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_options.h"
#include "app/bootstrap_scene.h"
#include "app/console_reader.h"
#include "app/demo_scene.h"
#include "app/song_data_rebuild.h"
#include "catalogue/DataFileStore.h"
#include "chart/LevelDataSongCheck.h"
#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/SecretSettings.h"
#include "engine/audio/audio.h"
#include "engine/console/console_script.h"
#include "engine/console/screen_commands.h"
#include "engine/core/app_description.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/screen_capture.h"
#include "engine/platform/sdl/presenter.h"
#include "engine/platform/stop_signals.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/services/app_services.h"
#include "engine/ui/event_system.h"
#include "gameplay/BoxBase.h"
#include "gameplay/GameController.h"
#include "gameplay/GameResult.h"
#include "gameplay/GameScene.h"
#include "gameplay/RoundAutoplay.h"
#include "menus/ListSongController.h"
#include "menus/MenuScenes.h"
#include "remote/GSHelper.h"
#include "remote/HttpRemoteConfig.h"
#include "remote/RemoteConfig.h"
#include "remote/RemoteSettings.h"
#include "services/AdsManager.h"
#include "services/AdsModule.h"
#include "services/BannerAds.h"
#include "services/ShareScript.h"
#include "services/SimulatedAdNetwork.h"
#include "ui/BackKeyRouter.h"
#include "ui/LoadingScreen.h"
#include "ui/UiDebugCommands.h"

namespace {

// A headless run with no limit and no console would never end; it shows this much and stops.
constexpr long long DEFAULT_HEADLESS_FRAMES = 120;
// An autoplayed round ends by itself; this only stops one that somehow never does.
constexpr double AUTOPLAY_MAX_SECONDS = 1800;
// After an autoplayed round, how long (game seconds) the run waits at most for its results
// panel to finish revealing, or for the revival offer, before it stops.
constexpr float AUTOPLAY_RESULTS_WAIT_SECONDS = 8;
// How long (real seconds) a headless frame waits at most for the clips it began to load.
constexpr int AUDIO_DECODE_WAIT_SECONDS = 60;

// What the round's end screens show once they have come up: the revival offer, or the results
// with their stars revealed and the score counted up. Nothing while they are still coming.
std::optional<std::string> end_screen_line(engine::Engine& engine) {
  const GameResult* result = engine.tree().find_component<GameResult>();
  if (!result) return std::nullopt;
  if (result->isShowRevivalDialog())
    return "revival offer | score " + std::to_string(result->currentScore) + " | best " +
           std::to_string(result->highScore) + " | stars " + std::to_string(result->StarsShown());
  if (result->isShowGameResult() && result->IsSettled()) {
    const std::string shown = result->currentScoreText ? result->currentScoreText->text : "";
    const std::string best = result->highScoreText ? result->highScoreText->text : "";
    return "results | stars " + std::to_string(result->StarsShown()) + " | score " + shown + " | " + best;
  }
  return std::nullopt;
}

void set_locale_from_environment() {
  try {
    std::locale::global(std::locale(""));
  } catch (const std::exception&) {
    // An environment naming a locale this system lacks: run with the classic one.
    std::locale::global(std::locale::classic());
  }
  // std::locale::global also switched the C library's locale. Numbers we read (command line,
  // charts, remote settings) and the numbers we log must stay in the C form whatever the
  // player's language, so the C side keeps "C" numbers; the game formats for the player
  // through the C++ global locale.
  std::setlocale(LC_NUMERIC, "C");
}

void use_data_dir(const std::string& data_dir, const std::string& assets_dir) {
  if (!data_dir.empty() || !assets_dir.empty()) engine::files() = engine::Files(data_dir, assets_dir);
  if (!engine::files().ensure_data_dir()) return;  // logged; the game still runs, saving nothing
  if (auto log_path = engine::files().data_path("tapfall.log")) engine::set_log_file(*log_path);
  // Before anything is written: what killed runs left half-written goes, a running copy's stays.
  engine::files().sweep_leftovers();
}

std::string scene_list() {
  std::string names;
  for (const std::string& n : engine::scene_names()) names += (names.empty() ? "" : ", ") + n;
  return names;
}

// The remote configuration is asked once; its component applies the stored values now, before
// any scene reads a constant, and the delivered ones in the first frame after they arrive. With a
// backend set, the song catalogue is asked for too, so the menus' server lists fill.
void start_remote_services() {
  auto service = std::make_shared<HttpRemoteConfig>(RemoteSettings::remoteConfigUrl());
  RemoteConfig::SetService(service);
  service->start();
  engine::create_node("RemoteConfig")->add_component<RemoteConfig>();
  if (!RemoteSettings::backendUrl().empty()) {
    if (GSHelper* backend = GSHelper::Instance()) backend->RQGetAllSongData(GameConstants::DEFAULT_DATA_VERSION, 0);
    // The house banner asks the backend once, as it starts, and stays at the bottom of every screen.
    BannerAds::CreateHouseBanner();
  }
}

int run(const tapfall_app::AppOptions& options) {
  // SIGTERM and Ctrl-C end the run as a quit does, so what a quit saves is saved: from the very
  // start (a signal that comes before the first frame ends the run there), and before SDL starts.
  engine::install_stop_signals();
  // Before anything asks for the data folder, the window or the application id.
  engine::set_app_description(tapfall_app::TAPFALL);
  use_data_dir(options.data_dir, options.assets_dir);
  // Scores, unlocks and settings live in the data folder from here on; the id-list store
  // installs itself into the stored state when first made.
  openGamePrefsInDataFolder();
  // Flags win over the environment and the secrets file; none of them is ever logged.
  if (!options.remote_config_url.empty())
    SecretSettings::set(RemoteSettings::REMOTE_CONFIG_URL, options.remote_config_url);
  if (!options.backend_url.empty()) SecretSettings::set(RemoteSettings::BACKEND_URL, options.backend_url);
  // Downloaded charts are judged by the loader that will read them.
  GSHelper::SetSongDataCheck(&LevelDataSongCheck::Shared());
  DataFileStore::getInstance();
  engine::app_services().set_open_urls(options.open_urls);

  tapfall_app::register_bootstrap_scene();
  tapfall_app::register_demo_scene();
  RegisterGameContent();
  RegisterLoadingScene();
  RegisterMenuContent();
  // The game opens on its loading screen; an autoplayed round goes straight into the round.
  const std::string default_scene = options.autoplay ? GAME_SCENE : LOADING_SCENE;
  const std::string first_scene = options.scene.empty() ? default_scene : options.scene;
  if (!engine::has_scene(first_scene)) {
    std::fprintf(stderr, "tapfall: no scene named \"%s\" (scenes: %s)\n", first_scene.c_str(), scene_list().c_str());
    return 2;
  }

  engine::Engine engine;
  // Everything random in the run draws from this one source; the seed is logged so a run can
  // be played again with --seed.
  const uint64_t seed = options.seed ? *options.seed : engine::Random::entropy_seed();
  engine.random().set_seed(seed);
  engine::log_info("app", "random seed " + std::to_string(seed) + (options.seed ? "" : " (replay with --seed)"));
  engine::install_ui(engine);
  // One handler takes each back press: the open popup, the back-key stack, then the screen.
  InstallBackKeyRouter(engine);

  engine::PresenterOptions presenter_options;
  presenter_options.headless = options.headless;
  presenter_options.width = options.window_width;
  presenter_options.height = options.window_height;
  engine::Presenter presenter(presenter_options);
  // Without a display the game still runs, headless, rather than not at all.
  const bool windowed = presenter.open() && !presenter.headless();
  presenter.attach(engine);

  engine::AudioDevice audio(windowed ? engine::AudioBackend::SDL : engine::AudioBackend::NULL_DEVICE, &engine);

  auto print_line = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  engine::print_scene_changes(engine, print_line);
  RegisterUiDebugCommands(engine.console());
  engine::ConsoleScript script(engine);
  engine::add_screen_commands(
      engine, script, {print_line, [&presenter](const std::string& file) { return presenter.save_screenshot(file); }});
  // What a scripted walk checks afterwards: a stored value as the game reads it.
  engine.console().add_command<std::string>("stored",
                                            "prints a stored value as \"stored KEY VALUE\" ((none) when absent)",
                                            std::function<void(std::string)>([print_line](std::string key) {
                                              const engine::Prefs& prefs = GamePrefs();
                                              std::string value = "(none)";
                                              if (prefs.has(key)) {
                                                value = prefs.get_string(key, "");
                                                if (value.empty()) value = std::to_string(prefs.get_int(key, 0));
                                              }
                                              print_line("stored " + key + " " + value);
                                            }));

  // What a scripted round checks: the boxes on the field now, and how many of the opponent's are drawn.
  engine.console().add_command<>("boxes", "prints the boxes on the field: boxes player N opponent N opponent-shown N",
                                 std::function<void()>([print_line] {
                                   int player = 0, opponent = 0, shown = 0;
                                   for (const BoxBase* box : engine::scene_tree().find_components<BoxBase>(false)) {
                                     if (!box->node()->active_in_hierarchy()) continue;  // pooled
                                     if (!box->isOpponent) {
                                       ++player;
                                       continue;
                                     }
                                     ++opponent;
                                     if (box->isShowNote) ++shown;
                                   }
                                   print_line("boxes player " + std::to_string(player) + " opponent " +
                                              std::to_string(opponent) + " opponent-shown " + std::to_string(shown));
                                 }));

  // There is no way to earn diamonds in the game yet; a script gives the ball store some to spend.
  engine.console().add_command<int>("add-diamonds", "adds diamonds to the stored count (negative takes some away)",
                                    std::function<void(int)>([print_line](int amount) {
                                      print_line("diamonds " + std::to_string(GameStatic::addDiamond(amount)));
                                    }));

  // A shared screenshot is this frame, saved the way the screenshot command saves it.
  engine::set_frame_saver([&presenter](const std::string& path) { return presenter.save_screenshot(path); });
  engine.console().add_command_words(
      "share", "captures the screen into Tapfall.png in the data folder and shares it with the share message",
      [](const std::vector<std::string>& words) {
        if (!words.empty()) return false;
        ShareScript* sharer = engine::scene_tree().find_component<ShareScript>();
        if (!sharer) {
          engine::Node* holder = engine::create_node("Share");
          holder->keep_across_loads();
          sharer = holder->add_component<ShareScript>();
        }
        sharer->Share();
        return true;
      });
  engine.console().add_command_words("remove-ads",
                                     "switches adverts off for good, as buying their removal does (stored)",
                                     [](const std::vector<std::string>& words) {
                                       if (!words.empty()) return false;
                                       if (AdsManager* ads = AdsManager::Instance()) ads->RemoveAdsSuccess();
                                       return true;
                                     });
  engine.console().add_command_words("house-ad", "opens the house-ad panel on its next offer",
                                     [](const std::vector<std::string>& words) {
                                       if (!words.empty()) return false;
                                       AdsModule::Open();
                                       return true;
                                     });

  // The advert networks: none by default; simulated ones scripted by --ads local:... and the
  // console's "ads" command, which changes the script of the run under way.
  std::string ads_error;
  SimulatedAdsSetup ads_setup = SimulatedAdsSetup::FromOption(options.ads, ads_error).value_or(SimulatedAdsSetup{});
  if (options.ads != "none")
    if (AdsManager* ads = AdsManager::Instance()) InstallSimulatedNetworks(*ads, ads_setup);
  engine.console().add_command_words(
      "ads", "scripts the simulated advert networks: NET[.KIND]=OUTCOME[,...] (e.g. A=fail-to-show,B=none)",
      [&ads_setup](const std::vector<std::string>& words) {
        if (words.size() != 1) return false;
        std::string error;
        SimulatedAdsSetup next = ads_setup;
        if (!next.Apply(words[0], error)) {
          engine::log_error("console", error);
          return false;
        }
        ads_setup = next;
        if (AdsManager* ads = AdsManager::Instance()) InstallSimulatedNetworks(*ads, ads_setup);
        return true;
      });

  // Made before the scene, so the driver's input step runs ahead of the round's first frame.
  std::optional<RoundAutoplay> autoplay;
  std::optional<std::string> end_screen;
  // Under a script the script decides when the run ends: an autoplayed round then ends it only
  // once the script has run its last line, so a script can still photograph or lay out the
  // results, or walk on from them.
  auto script_done = std::make_shared<bool>(!options.console);
  if (options.autoplay) {
    autoplay.emplace(engine, options.autoplay_offset_ms);
    engine::EngineHooks stop_when_done;
    // Once the round is over, the run waits for what follows it (results or revival offer) to
    // come up, so a screenshot and the printed line show it; a round that could not be played,
    // or a scene without end screens, stops at once.
    auto over_at = std::make_shared<std::optional<float>>();
    stop_when_done.draw = [&engine, &autoplay, &end_screen, over_at, script_done] {
      if (!autoplay || !autoplay->finished()) return;
      const float now = engine.clock().time();
      if (!*over_at) *over_at = now;
      // The last end screen seen: a script may have walked on from it since.
      if (std::optional<std::string> line = end_screen_line(engine)) end_screen = std::move(line);
      if (!*script_done) return;
      const bool has_end_screens = engine.tree().find_component<GameResult>() != nullptr;
      if (autoplay->report().failed || !has_end_screens || end_screen ||
          now - **over_at > AUTOPLAY_RESULTS_WAIT_SECONDS)
        engine.request_quit();
    };
    engine.add_hooks(std::move(stop_when_done));
  }
  if (!windowed) {
    // Flat-out frames would run minutes of game time while a song decodes on the audio worker
    // in real time, and how many would depend on the machine. Each frame ends by waiting for
    // the decodes it started, so a clip always arrives on the next frame and a headless run
    // with one seed plays the same frames every time.
    engine::EngineHooks wait_for_audio;
    wait_for_audio.draw = [&audio] {
      if (!audio.wait_for_decodes(AUDIO_DECODE_WAIT_SECONDS))
        engine::log_warning("app", "a clip is still decoding after " + std::to_string(AUDIO_DECODE_WAIT_SECONDS) +
                                       " s; going on without it");
    };
    engine.add_hooks(std::move(wait_for_audio));
    // Flat-out frames would also run a download's time limit, counted in game time, out long
    // before a real server could answer, and a script's waits out before a large answer has been
    // read on the background worker; while an answer is awaited or read, game time keeps pace
    // with real time, as it does in the window.
    engine::EngineHooks pace_network;
    pace_network.draw = [&engine] {
      if (engine.web().in_flight() > 0 || engine.background_busy())
        std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
    };
    engine.add_hooks(std::move(pace_network));
  }

  start_remote_services();
  // The stored server catalogue is read over the first frames, ahead of the catalogue screen.
  engine::Node* preparer = engine::create_node("CataloguePreparer");
  preparer->keep_across_loads();
  preparer->add_component<CataloguePreparer>();
  engine.tree().load_scene_now(first_scene);

  engine::FrameLoopOptions loop;
  loop.max_frames = options.frames;
  loop.max_seconds = options.seconds;
  loop.fixed_step = !windowed;
  const bool unlimited = loop.max_frames < 0 && loop.max_seconds < 0;
  if (options.autoplay && unlimited) loop.max_seconds = AUTOPLAY_MAX_SECONDS;
  if (!windowed && unlimited && !options.console && !options.autoplay) loop.max_frames = DEFAULT_HEADLESS_FRAMES;

  std::optional<tapfall_app::ConsoleReader> console;
  if (options.console) {
    // A headless run with nothing else to stop it ends with its input, once the last command
    // has finished (a wait-scene still waits). An autoplayed round ends the run at its end
    // screens once the script has finished, as it does without one. Any other run goes on until
    // its own limits.
    const bool input_ends_run = !windowed && unlimited && !options.autoplay;
    script.on_finished = [&engine, script_done, input_ends_run] {
      *script_done = true;
      if (input_ends_run) engine.request_quit();
    };
    console.emplace(
        engine.main_queue(), [&script](std::string line) { script.push_line(std::move(line)); },
        [&script] { script.end_input(); });
  }

  const engine::FrameLoopResult result = engine::run_frame_loop(engine, loop);
  console.reset();  // no console line may arrive once the engine starts to go
  // A signal that came after the last frame (while the run was already ending) counts too.
  const int stop_signal = engine::stop_signal();
  if (stop_signal != 0)
    engine::log_info("app", std::string("stopped by ") + (stop_signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                                "; quitting as a quit does");

  int status = script.exit_status();
  if (!options.screenshot.empty() && !presenter.save_screenshot(options.screenshot)) status = 1;

  std::printf("tapfall: ran %lld frames of scene %s %s (%.2f s game time)\n", static_cast<long long>(result.frames),
              engine.tree().scene_name().c_str(), windowed ? "in a window" : "headless", result.game_seconds);
  if (autoplay) {
    if (autoplay->finished()) {
      const RoundReport& report = autoplay->report();
      std::printf("tapfall: autoplay %s\n", FormatRoundReport(report).c_str());
      if (end_screen) std::printf("tapfall: %s\n", end_screen->c_str());
      if (report.failed) status = 1;
    } else {
      std::printf("tapfall: autoplay stopped before the round ended\n");
      status = 1;
    }
  }
  std::fflush(stdout);
  // The shell's usual status for a run ended by a signal.
  if (stop_signal != 0) status = 128 + stop_signal;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  set_locale_from_environment();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  std::optional<tapfall_app::AppOptions> options = tapfall_app::parse_app_options(args, error);
  if (!options) {
    std::fprintf(stderr, "tapfall: %s\n%s", error.c_str(), tapfall_app::app_usage());
    return 2;
  }
  if (options->help) {
    std::fputs(tapfall_app::app_usage(), stdout);
    return 0;
  }
  if (!options->rebuild_song_data.empty()) {
    // An authoring command: the assets folder only; no data folder, window or stored state.
    engine::set_app_description(tapfall_app::TAPFALL);
    if (!options->assets_dir.empty()) engine::files() = engine::Files("", options->assets_dir);
    return tapfall_app::rebuild_song_data(options->rebuild_song_data);
  }
  return run(*options);
}
