#pragma once
// NoAdNetwork: the network of a build without advertising: it starts, but nothing ever loads,
// so every full-screen request finds nothing ready and no banner is drawn.
#include <string>
#include <string_view>

#include "engine/services/ad_network.h"

class NoAdNetwork : public engine::AdNetwork {
 public:
  void initialize(std::string_view /*account_id*/, bool /*test_mode*/) override { initialized_ = true; }
  bool is_initialized() const override { return initialized_; }
  void set_events(engine::AdNetworkEvents /*events*/) override {}
  std::string label() const override { return "none"; }
  void set_app_volume(float /*volume*/) override {}
  void load_banner(const engine::BannerRequest& /*request*/) override {}
  void show_banner() override {}
  void hide_banner() override {}
  int banner_width() const override { return 0; }
  int banner_height() const override { return 0; }
  void load_interstitial(std::string_view /*unit_id*/) override {}
  bool is_interstitial_ready() const override { return false; }
  bool show_interstitial() override { return false; }
  void load_rewarded(std::string_view /*unit_id*/) override {}
  bool is_rewarded_ready() const override { return false; }
  bool show_rewarded() override { return false; }

 private:
  bool initialized_ = false;
};
