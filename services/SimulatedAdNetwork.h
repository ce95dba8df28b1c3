#pragma once
// SimulatedAdNetwork: a stand-in advertising network for desktop runs and tests. The real
// networks are phone SDKs; this one behaves like them, with the outcome of each kind of request
// (interstitial, rewarded video, banner) set by a script, so every path a player can meet can be
// walked on the desktop:
//
//   none          nothing ever loads (the request finds nothing ready)
//   finished      the advert loads, shows and is watched to its end
//   skipped       it shows and the player skips it before the end
//   closed        it shows and the player closes it (a rewarded video: before the reward)
//   fail-to-load  every load fails and says so
//   fail-to-show  it loads, but showing it puts nothing up, and the network says so on a later
//                 frame, as the phone networks do (a rewarded video ends as failed, an
//                 interstitial with its failed-to-show event)
//   no-answer     it loads, but showing it puts nothing up and no event ever comes (a network
//                 that hangs; the manager's watchdog ends the advert)
//
// A shown advert covers the screen with a panel labelled as a simulated advert for
// SHOW_SECONDS of real time, then reports its end; a banner is a labelled strip at the bottom,
// BANNER_WIDTH x BANNER_HEIGHT pixels as the manager reads it. Events arrive on a later frame,
// through the engine's main queue. Main thread only.
//
// The scripts are written as on the command line, `--ads local:A=finished,B.rewarded=skipped`:
// items NET[.KIND]=OUTCOME, NET A (the first network) or B (the second), KIND interstitial,
// rewarded or banner (all three when left out). `local` alone is "A.rewarded=finished".
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/services/ad_network.h"

enum class SimulatedOutcome { NONE, FINISHED, SKIPPED, CLOSED, FAIL_TO_LOAD, FAIL_TO_SHOW, NO_ANSWER };
enum class SimulatedKind { INTERSTITIAL = 0, REWARDED = 1, BANNER = 2 };

// What one network does for each kind of request.
struct SimulatedScript {
  std::array<SimulatedOutcome, 3> outcome{SimulatedOutcome::NONE, SimulatedOutcome::NONE, SimulatedOutcome::NONE};
  SimulatedOutcome of(SimulatedKind kind) const { return outcome[static_cast<int>(kind)]; }
};

// The scripts of both networks, parsed from "NET[.KIND]=OUTCOME,..." (the part after "local:").
struct SimulatedAdsSetup {
  SimulatedScript first;
  SimulatedScript second;
  // Applies the items to this setup; false with `error` saying which item is wrong (nothing is
  // changed then).
  bool Apply(std::string_view items, std::string& error);
  // The setup of a whole --ads value: "none", "local" or "local:ITEMS"; nullopt with `error`.
  static std::optional<SimulatedAdsSetup> FromOption(std::string_view value, std::string& error);
};

const char* SimulatedOutcomeName(SimulatedOutcome outcome);

class AdsManager;
// Gives `ads` two new simulated networks, A (analytics label "admob") and B ("network-b"), with
// the setup's scripts; an advert on screen on the old networks is ended first.
void InstallSimulatedNetworks(AdsManager& ads, const SimulatedAdsSetup& setup);

class SimulatedAdNetwork : public engine::AdNetwork {
 public:
  static constexpr float SHOW_SECONDS = 2.0f;  ///< real seconds a full-screen advert stays up
  static constexpr int BANNER_WIDTH = 320;     ///< the banner's size in pixels
  static constexpr int BANNER_HEIGHT = 50;
  static constexpr int PANEL_SORT_ORDER = 2000;  ///< above every screen and overlay
  static constexpr const char* PANEL_NAME = "SimulatedAdvert";
  static constexpr const char* BANNER_NAME = "SimulatedBanner";

  // `name` is "A" or "B" (shown on the panel); `label` is the network's analytics label.
  SimulatedAdNetwork(std::string name, std::string label, SimulatedScript script = {});
  ~SimulatedAdNetwork() override;

  void set_script(const SimulatedScript& script) { script_ = script; }
  const SimulatedScript& script() const { return script_; }
  const std::string& name() const { return name_; }

  void initialize(std::string_view account_id, bool test_mode) override;
  bool is_initialized() const override { return initialized_; }
  void set_events(engine::AdNetworkEvents events) override { events_ = std::move(events); }
  std::string label() const override { return label_; }
  void set_app_volume(float volume) override;

  void load_banner(const engine::BannerRequest& request) override;
  void show_banner() override;
  void hide_banner() override;
  int banner_width() const override;
  int banner_height() const override;

  void load_interstitial(std::string_view unit_id) override;
  bool is_interstitial_ready() const override { return interstitialReady_; }
  bool show_interstitial() override;
  void load_rewarded(std::string_view unit_id) override;
  bool is_rewarded_ready() const override { return rewardedReady_; }
  bool show_rewarded() override;

  /* RECORDS (tests) */
  int loads(SimulatedKind kind) const { return loads_[static_cast<int>(kind)]; }
  // The application volume last set; 1 until the game sets one.
  float app_volume() const { return appVolume_; }
  // The last banner load asked for (a default request before any).
  const engine::BannerRequest& banner_request() const { return bannerRequest_; }
  // True while this network's full-screen panel is up.
  bool IsShowing() const;
  // True while any simulated network's panel is up.
  static bool AnyShowing();

 private:
  void Later(std::function<void()> fn);
  bool ShowPanel(SimulatedKind kind);
  void EndPanel(SimulatedKind kind, SimulatedOutcome outcome);
  void DrawBanner(bool shown);

  std::string name_, label_;
  SimulatedScript script_;
  engine::AdNetworkEvents events_;
  bool initialized_ = false;
  bool interstitialReady_ = false, rewardedReady_ = false;
  bool bannerLoaded_ = false, bannerShown_ = false;
  SimulatedOutcome bannerOutcome_ = SimulatedOutcome::NONE;  ///< the script when it loaded
  float appVolume_ = 1.0f;
  engine::BannerRequest bannerRequest_;
  std::array<int, 3> loads_{0, 0, 0};
  engine::Handle<engine::Component> panel_, banner_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  ///< late events of a gone network are dropped
};

// The panel's component: ends its advert after SHOW_SECONDS of real time.
class SimulatedAdPanel : public engine::Component {
 public:
  std::function<void()> ended;  ///< runs once, when the time is up (not when destroyed early)

 protected:
  void on_start() override;

 private:
  engine::Routine Play();
};
