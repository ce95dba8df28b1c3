#pragma once
// AdProvider: the advertising networks behind AdsManager. AdsManager keeps the game's rules
// (which action runs, the reward delay, the wanted banner state); a provider only shows what it
// has. The build ships NoAdvertProvider, which never has an advert; a networked or simulated
// provider replaces it through AdsManager::SetProvider without any caller changing.
//
// A provider delivers its endings on the main thread, on a later frame or inside the call.
#include <functional>

#include "engine/platform/ad_network.h"

class AdProvider {
 public:
  virtual ~AdProvider() = default;

  /* START-UP */
  // Starts the networks; `testMode` asks them for test adverts. Called once by AdsManager::Init.
  virtual void Start(bool testMode) = 0;

  /* FULL SCREEN */
  // Shows a rewarded video (or a stand-in full-screen advert) when one is ready and returns
  // true; `closed` then runs exactly once with how it ended. False: nothing could be shown and
  // `closed` is dropped.
  virtual bool ShowRewarded(std::function<void(engine::RewardedResult result)> closed) = 0;
  // Shows an interstitial when one is ready and returns true; `closed` then runs once when it
  // closes. False: nothing could be shown and `closed` is dropped.
  virtual bool ShowInterstitial(std::function<void()> closed) = 0;

  /* BANNER */
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

// The provider of a build without advertising: nothing is ever ready, banners are not drawn.
class NoAdvertProvider : public AdProvider {
 public:
  void Start(bool /*testMode*/) override {}
  bool ShowRewarded(std::function<void(engine::RewardedResult)> /*closed*/) override { return false; }
  bool ShowInterstitial(std::function<void()> /*closed*/) override { return false; }
  void ShowBanner() override {}
  void HideBanner() override {}
};
