#pragma once
// A test advert network whose adverts end when the test says so.
#include <string>
#include <string_view>

#include "engine/services/ad_network.h"

class ScriptedAdNetwork : public engine::AdNetwork {
 public:
  bool rewardedReady = true;
  bool interstitialReady = false;
  int rewardedShown = 0;
  int interstitialShown = 0;
  bool refuseShow = false;  ///< says ready, then refuses to show
  bool rewardedOnScreen = false;
  bool interstitialOnScreen = false;
  engine::AdNetworkEvents events;

  void initialize(std::string_view, bool) override {}
  bool is_initialized() const override { return true; }
  void set_events(engine::AdNetworkEvents e) override { events = std::move(e); }
  std::string label() const override { return "scripted"; }
  void set_app_volume(float) override {}
  void load_banner(const engine::BannerRequest&) override {}
  void show_banner() override {}
  void hide_banner() override {}
  int banner_width() const override { return 0; }
  int banner_height() const override { return 0; }
  void load_interstitial(std::string_view) override {}
  bool is_interstitial_ready() const override { return interstitialReady; }
  bool show_interstitial() override {
    if (!interstitialReady || refuseShow) return false;
    ++interstitialShown;
    interstitialOnScreen = true;
    return true;
  }
  void load_rewarded(std::string_view) override {}
  bool is_rewarded_ready() const override { return rewardedReady; }
  bool show_rewarded() override {
    if (!rewardedReady || refuseShow) return false;
    ++rewardedShown;
    rewardedOnScreen = true;
    return true;
  }

  // Ends the rewarded video on screen (nothing when none is).
  void EndRewarded(engine::RewardedResult result) {
    if (!rewardedOnScreen) return;
    rewardedOnScreen = false;
    SendRewardedEnd(result);
  }
  // Sends a rewarded ending whether or not a video is up: a network's late or doubled event.
  void SendRewardedEnd(engine::RewardedResult result) {
    if (result == engine::RewardedResult::FINISHED && events.rewarded_earned) events.rewarded_earned();
    if (events.rewarded_closed) events.rewarded_closed(result);
  }
  void CloseInterstitial() {
    if (!interstitialOnScreen) return;
    interstitialOnScreen = false;
    if (events.interstitial_closed) events.interstitial_closed();
  }
};
