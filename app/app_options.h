#pragma once
// The tapfall command line.
//
//   --headless           no window and no sound device; frames run at a fixed 1/60 s, flat out
//   --frames N           stop after N frames
//   --seconds S          stop after S seconds of game time
//   --data-dir D         the per-user data folder (preferences, logs, downloads)
//   --assets-dir D       the game's own resources from D instead of the installed ones (tests)
//   --scene NAME         the scene to start with (default "Loading"; "Game" with --autoplay)
//   --screenshot F.png   after the last frame, save the screen to F.png
//   --window WxH         the screen's size in pixels, windowed or headless (e.g. 1080x2340)
//   --console            read debug console commands from standard input, one after another
//   --open-urls          let "open url" start the browser (xdg-open); otherwise only logged
//   --autoplay           play the first song of the catalogue by itself, print the result and stop
//   --autoplay-offset MS with --autoplay: press that many milliseconds late (negative: early)
//   --ads none|local[:NET[.KIND]=OUTCOME,...]
//                        the advert networks: none (the default) never has an advert; local
//                        runs two simulated networks A and B whose outcome per kind of request
//                        (interstitial, rewarded, banner) is scripted, e.g. local:A=finished,B=none
//                        (outcomes: none, finished, skipped, closed, fail-to-load, fail-to-show,
//                        no-answer);
//                        local alone is local:A.rewarded=finished
//   --seed N             start the random source from N, so a run can be played again the same
//                        way; without it the seed comes from the system's entropy source
//   --remote-config-url URL  where the remote configuration is fetched (see server/PROTOCOL.md)
//   --backend-url URL        the backend's address; plain http only to this machine
//   --rebuild-song-data FILE
//                        authoring: rebuild the catalogue asset from the built-in ids and their
//                        charts' names and singers, keeping the asset's hand-written fields, write
//                        it to FILE, print how it differs from the asset, and exit (1 when a chart
//                        cannot be read, and nothing is written)
//   --help               print this and exit
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app_description.h"

namespace tapfall_app {

// Who we are, for the engine: the window's title, the application id and the data folder's name.
inline const engine::AppDescription TAPFALL{"Tapfall", "com.tapfall.game", "tapfall"};

struct AppOptions {
  bool headless = false;
  long long frames = -1;
  double seconds = -1;
  std::string data_dir;
  std::string assets_dir;
  std::string scene;
  std::string screenshot;
  int window_width = 0;  ///< 0 (with window_height 0): the default size
  int window_height = 0;
  bool console = false;
  bool open_urls = false;
  bool autoplay = false;
  float autoplay_offset_ms = 0;
  std::string ads = "none";      ///< "none", "local" or "local:ITEMS"
  std::optional<uint64_t> seed;  ///< none: drawn from the entropy source at start-up
  std::string remote_config_url;
  std::string backend_url;
  std::string rebuild_song_data;  ///< authoring: the file the rebuilt catalogue goes to
  bool help = false;
};

// Parses argv (without the program name). On a bad argument: nullopt and `error` says which.
std::optional<AppOptions> parse_app_options(const std::vector<std::string>& args, std::string& error);
// The usage text printed by --help and after a bad argument.
const char* app_usage();

}  // namespace tapfall_app
