/*
 * Turns the argument list into an AppOptions, or into nullopt with an error text.
 * parse_app_options walks the list once from left to right: flags set a bool, while options with a
 * value pull in the next argument through a local helper and check it, most numbers by way of the
 * small parsers above. Those parsers write their output only on success. The first failure ends
 * the walk, so the caller gets a complete set of options or none.
 */
#include "app/app_options.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "services/SimulatedAdNetwork.h"

namespace tapfall_app {
namespace {

// Numbers on the command line are plain C numbers whatever the locale says.
bool parse_int(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // strtoll clamps an overflowing number to the limits of long long, so errno is what tells it
  // from a real one. *end catches trailing text: "12a" is refused.
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

// Any 64-bit seed, so every seed the app logs can be given back (strtoull alone would take "-3").
bool parse_seed(const std::string& text, uint64_t& out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = static_cast<uint64_t>(v);
  return true;
}

bool parse_seconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  // strtod follows LC_NUMERIC, which the app leaves at "C" (only the C++ locale is set).
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan" without setting errno, so isfinite has to turn them away;
  // nan would pass the v < 0 test.
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

// "WxH" with both sides from 1 to MAX_WINDOW_SIDE pixels.
constexpr long long MAX_WINDOW_SIDE = 16384;
bool parse_window(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  // The character list refuses signs and spaces, which strtoll would accept, as in "+720x1280". A
  // second x gets through here but fails below: "1x2x3" leaves "2x3" as the height, where parsing
  // stops at the x.
  if (x == std::string::npos || text.find_first_not_of("0123456789x") != std::string::npos) return false;
  long long w = 0, h = 0;
  if (!parse_int(text.substr(0, x), 1, MAX_WINDOW_SIDE, w) || !parse_int(text.substr(x + 1), 1, MAX_WINDOW_SIDE, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

const char* app_usage() {
  return "usage: tapfall [--headless] [--frames N] [--seconds S] [--data-dir D] [--assets-dir D]\n"
         "               [--scene NAME] [--screenshot FILE.png] [--window WxH] [--console] [--open-urls]\n"
         "               [--autoplay [--autoplay-offset MS]] [--ads none|local[:NET[.KIND]=OUTCOME,...]] [--seed N]\n"
         "               [--remote-config-url URL] [--backend-url URL]\n"
         "       tapfall [--assets-dir D] --rebuild-song-data FILE\n";
}

std::optional<AppOptions> parse_app_options(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  // --help does not end the loop, so a bad argument after it still gives an error.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves i past it, so the loop doesn't read it as an
    // option. It is taken whatever it looks like, which lets --autoplay-offset accept "-40". The
    // reference a stays on the option, so later messages still name it.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--console") o.console = true;
    else if (a == "--open-urls") o.open_urls = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--autoplay-offset") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      errno = 0;
      const double ms = std::strtod(v.c_str(), &end);
      if (v.empty() || errno != 0 || *end != '\0' || !std::isfinite(ms) || ms < -10000 || ms > 10000) {
        error = "--autoplay-offset needs milliseconds from -10000 to 10000 (e.g. -40), not \"" + v + "\"";
        return std::nullopt;
      }
      o.autoplay_offset_ms = static_cast<float>(ms);
    } else if (a == "--ads") {
      if (!value(o.ads)) return std::nullopt;
      // Only the verdict is used here; the setup is dropped and o.ads keeps the text, which run()
      // in main.cpp parses again to install the networks.
      if (!SimulatedAdsSetup::FromOption(o.ads, error)) return std::nullopt;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // 0 is a valid limit and differs from the default of -1, which main.cpp treats as no limit.
      // The upper bound is 2^40, or 1099511627776 frames.
      if (!parse_int(v, 0, 1LL << 40, o.frames)) {
        error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!parse_seconds(v, o.seconds)) {
        error = "--seconds needs a number of seconds (e.g. 2.5), not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      if (!value(o.data_dir)) return std::nullopt;
      if (o.data_dir.empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
    } else if (a == "--assets-dir") {
      if (!value(o.assets_dir)) return std::nullopt;
      if (o.assets_dir.empty()) {
        error = "--assets-dir needs a folder";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      uint64_t seed = 0;
      if (!parse_seed(v, seed)) {
        error = "--seed needs a whole number from 0 to 18446744073709551615 (e.g. 7), not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--remote-config-url" || a == "--backend-url") {
      // Both addresses share one check, with the reference choosing the field. The prefix match is
      // case-sensitive and also refuses an empty value.
      std::string& out = a == "--backend-url" ? o.backend_url : o.remote_config_url;
      if (!value(out)) return std::nullopt;
      if (!out.starts_with("http://") && !out.starts_with("https://")) {
        error = a + " needs an http:// or https:// address";
        return std::nullopt;
      }
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      if (!parse_window(v, o.window_width, o.window_height)) {
        error = "--window needs a width and a height in pixels, each from 1 to " + std::to_string(MAX_WINDOW_SIDE) +
                " (e.g. 720x1280), not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      // An empty name is accepted and works like leaving the option out: main.cpp then picks the
      // default scene.
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--rebuild-song-data") {
      if (!value(o.rebuild_song_data)) return std::nullopt;
      if (o.rebuild_song_data.empty()) {
        error = "--rebuild-song-data needs a file name";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
      if (o.screenshot.empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace tapfall_app
