#pragma once
// AdsManager: the one component through which the game shows advertising: a banner at the
// bottom of the screen, full-screen interstitials at break points and rewarded videos that
// unlock content or revive a round.
//
// Callers reach it through Instance() (which makes one, kept across scene loads, when none
// exists) or `ins`. It drives two networks (engine::AdNetwork): the first has the banner, an
// interstitial and a rewarded video; the second a default full-screen placement (its
// interstitial) and a rewarded placement. Every full-screen request tries the first, then the
// second; a rewarded request that finds no video anywhere shows an interstitial instead and
// grants the reward when it closes. The built-in networks (NoAdNetwork) never have adverts, so
// every rewarded request fails at once ("No video available") and every interstitial request
// answers false.
//
// Rules kept whatever the networks do:
// - exactly one of a rewarded request's three actions runs, once; a reward earned runs its
//   action 0.1 s of game time later; a load failure never ends a request (so a stale failure
//   can never follow a success);
// - an interstitial request's `cb` is called exactly once, and `onClosed` only after cb(true);
// - one full-screen advert at a time: a request while one is up is refused at once;
// - a network that reports a show failure ends the advert at once (a rewarded video as failed,
//   an interstitial as closed, its stand-in for a reward as failed);
// - an advert on screen that reports nothing for FULL_SCREEN_WATCHDOG_SECONDS of real time is
//   ended by the manager (an interstitial as closed, a rewarded video as failed), and so is one
//   a network refused to show after saying it was ready;
// - failed loads are tried again after 2, 4, 8 ... up to RETRY_CAP_SECONDS of real time;
// - the loading overlay is ended by every ending.
// Main thread only.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/services/ad_network.h"

class AdsManager : public engine::Component {
 public:
  static constexpr float REWARD_DELAY_SECONDS = 0.1f;           ///< from a finished video to the reward
  static constexpr float FULL_SCREEN_WATCHDOG_SECONDS = 40.0f;  ///< real seconds an advert may stay silent
  static constexpr float RETRY_FIRST_SECONDS = 2.0f;            ///< first wait before loading again
  static constexpr float RETRY_CAP_SECONDS = 64.0f;             ///< the longest wait between loads

  /* ACCOUNTS (settings of the maker's ad accounts) */
  static constexpr const char* BANNER_UNIT_ID = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* INTERSTITIAL_UNIT_ID = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* REWARDED_UNIT_ID = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* SECOND_NETWORK_GAME_ID = "3718203";
  static constexpr const char* FIRST_NETWORK_LABEL = "admob";
  static constexpr const char* REWARD_PLACEMENT = "rewardedVideo";
  static constexpr const char* BANNER_TEST_DEVICE = "SIMULATOR";  ///< emulators get test banners
  static constexpr float FIRST_NETWORK_APP_VOLUME = 0.5f;         ///< adverts at half the game's loudness

  /* INSTANCE */
  static inline engine::Handle<AdsManager> ins;
  // The live manager, made on a new scene object "AdsManager" (kept across loads) when none
  // exists. nullptr only when no engine runs.
  static AdsManager* Instance();

  /* NETWORKS */
  // Replaces the two networks (nullptr: NoAdNetwork). Install them before the first request;
  // when the manager has started already, the new ones are started and loaded at once.
  void SetNetworks(std::unique_ptr<engine::AdNetwork> first, std::unique_ptr<engine::AdNetwork> second);
  engine::AdNetwork& network(int index) { return *networks_[index]; }

  /* STATE */
  bool isShowBanner = false;        ///< a banner is wanted on screen
  bool adsRemoved = false;          ///< no banner and no interstitial (stored, so it lasts)
  bool isRewarded = false;          ///< the rewarded video on screen earned its reward
  float lastMainAdTime = -1000000;  ///< real time the last advert ended, for main-point requests
  float lastAdTime = 0;             ///< the same, for every other request

  /* START-UP */
  // Starts both networks, reads the stored removal and, unless adverts are removed, shows the
  // banner and loads an interstitial and a rewarded video. Runs when the component starts; a
  // second call does nothing.
  void Init();

  /* REQUESTS */
  // Shows a rewarded video (see the rules above). Any action may be empty.
  void ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFailed, std::function<void()> onSkipped);
  // Asks for an interstitial (`isMainPoint`: the round's level change and going home). `cb` gets
  // true once an advert is on screen (the loading overlay was started just before) and false at
  // once when none is shown; `onClosed` runs when a shown advert closes.
  void ShowAdsAndLoading(bool isMainPoint, std::function<void(bool shown)> cb, std::function<void()> onClosed);
  // The time gaps and the play-count threshold of an interstitial request.
  bool CanShowFullScreenAd(bool isMainPoint) const;
  // The first network's interstitial is loaded.
  bool isAdmobReady() const;
  // Loads an interstitial and a rewarded video unless adverts are removed.
  void requestAdmob();
  // True while a full-screen advert is on screen.
  bool IsShowingFullScreen() const { return showing_.kind != Showing::NONE; }

  /* BANNER */
  void showBannerView();
  void hideBannerView();
  // Switches adverts off for good: stored, the banner goes, interstitials are refused.
  void RemoveAdsSuccess();

 protected:
  void on_create() override;
  void on_start() override;
  void on_update() override;

 private:
  enum class Showing { NONE, INTERSTITIAL, REWARDED, REWARD_SUBSTITUTE };
  struct OnScreen {
    Showing kind = Showing::NONE;
    int network = 0;
    float deadline = 0;
  };
  enum LoadKind { LOAD_INTERSTITIAL = 0, LOAD_REWARDED = 1, LOAD_BANNER = 2 };
  struct Retry {
    int failures = 0;
    float at = -1;  ///< real time of the next load; -1 when none is due
  };

  float Now() const;
  void BindEvents(int index);
  void StartNetworks();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void RequestBanner();
  // The banner asked of the first network: its anchored adaptive size at the screen's full width,
  // at the bottom, with test banners on emulators.
  static engine::BannerRequest MakeBannerRequest();
  void Load(int network, LoadKind kind);
  void LoadFailed(int network, LoadKind kind, const std::string& error);
  bool PutOnScreen(Showing kind, int network);
  void ShowInterstitialAd(const std::function<void(bool)>& wrapper);
  void OnFullScreenAdClosed();
  void Reward(int network);
  void RewardError();
  void RewardSkip();
  void ClearRewardActions();
  void EndOverlay();
  void HandleInterstitialClosed(int network);
  // A shown interstitial that could not be put up: for a request, as closed; for a stand-in of a
  // rewarded video, the request fails (nothing was watched).
  void HandleInterstitialFailedToShow(int network, const std::string& error);
  void HandleRewardedClosed(int network, engine::RewardedResult result);
  void HandleBannerLoaded();
  void EndSilentAdvert();

  std::array<std::unique_ptr<engine::AdNetwork>, 2> networks_;
  bool initialized_ = false;
  bool bannerRequested_ = false;
  bool bannerLoaded_ = false;
  OnScreen showing_;
  std::array<std::array<Retry, 3>, 2> retries_{};
  std::function<void()> adsRewardSuccessCb, adsRewardFailCb, adsRewardSkipCb;
  std::function<void()> adsFullScreenCloseCb;
};
