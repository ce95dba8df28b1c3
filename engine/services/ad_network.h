#pragma once
// AdNetwork: one advertising network's client: a banner, full-screen interstitials and rewarded
// videos. Every event (loaded, closed, rewarded, failed) is delivered on the main thread on a
// later frame. The game drives one or two networks through its advertising manager.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RewardedResult { FINISHED, SKIPPED, FAILED };

enum class BannerPosition { TOP, BOTTOM };

// What a banner load asks the network for.
struct BannerRequest {
  static constexpr int FULL_WIDTH = -1;  ///< the screen's whole width, as the network measures it

  std::string unit_id;
  // The network's anchored adaptive size for the current orientation (its height follows the
  // width); false: its standard size.
  bool anchored_adaptive = false;
  int width = FULL_WIDTH;  ///< in pixels, or FULL_WIDTH
  BannerPosition position = BannerPosition::BOTTOM;
  std::vector<std::string> test_devices;  ///< devices that get test banners ("SIMULATOR": emulators)
};

struct AdNetworkEvents {
  std::function<void()> banner_loaded;
  std::function<void(const std::string& error)> banner_failed;
  std::function<void()> interstitial_closed;
  std::function<void(const std::string& error)> interstitial_failed_to_load;
  // Accepted to show, the interstitial could not be put up: it is over without having shown.
  std::function<void(const std::string& error)> interstitial_failed_to_show;
  std::function<void()> rewarded_earned;                       ///< the player watched enough to be rewarded
  std::function<void(RewardedResult result)> rewarded_closed;  ///< FAILED: it could not be shown
  std::function<void(const std::string& error)> rewarded_failed_to_load;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /* START-UP */
  // Starts the network with its account id; `test_mode` asks for test ads. Safe to call once.
  virtual void initialize(std::string_view account_id, bool test_mode) = 0;
  virtual bool is_initialized() const = 0;
  // Replaces the event handlers; an empty handler ignores that event.
  virtual void set_events(AdNetworkEvents events) = 0;
  // Label used in analytics ad events, e.g. "admob".
  virtual std::string label() const = 0;
  // The loudness of the network's adverts against the game's, 0 to 1.
  virtual void set_app_volume(float volume) = 0;

  /* BANNER */
  virtual void load_banner(const BannerRequest& request) = 0;
  virtual void show_banner() = 0;
  virtual void hide_banner() = 0;
  // The loaded banner's size in pixels; 0 x 0 before it has loaded.
  virtual int banner_width() const = 0;
  virtual int banner_height() const = 0;

  /* FULL SCREEN */
  virtual void load_interstitial(std::string_view unit_id) = 0;
  virtual bool is_interstitial_ready() const = 0;
  // Shows the loaded interstitial; false when none is ready.
  virtual bool show_interstitial() = 0;
  virtual void load_rewarded(std::string_view unit_id) = 0;
  virtual bool is_rewarded_ready() const = 0;
  // Shows the loaded rewarded video; false when none is ready.
  virtual bool show_rewarded() = 0;
};

}  // namespace engine
