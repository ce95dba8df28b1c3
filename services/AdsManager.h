#pragma once
// AdsManager: the one component through which the game shows advertising: a banner, full-screen
// interstitials at break points and rewarded videos that unlock content or revive a round.
//
// Callers reach it through Instance() (which makes one, kept across scene loads, when none
// exists) or `ins` (the live one, none before it is made). The adverts come from an AdProvider;
// the built-in NoAdvertProvider has none, so every rewarded request fails at once with the log
// line "No video available", every interstitial request answers false at once, and banner calls
// only remember whether a banner is wanted.
//
// Rules kept here whatever the provider: exactly one of a rewarded request's three actions runs,
// and only once; a reward earned runs its action 0.1 s of game time later, on this component;
// an interstitial decision is given exactly once, and its closing action runs only after a true
// decision. Main thread only.
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "services/AdProvider.h"

class AdsManager : public engine::Component {
 public:
  static constexpr float REWARD_DELAY_SECONDS = 0.1f;  ///< from a finished video to the reward

  /* INSTANCE */
  // The live manager; none until one is made. A second manager destroys its own scene object.
  static inline engine::Handle<AdsManager> ins;
  // The live manager, made on a new scene object "AdsManager" (kept across loads) when none
  // exists. nullptr only when no engine runs.
  static AdsManager* Instance();

  /* PROVIDER */
  // Replaces the advert provider (nullptr: NoAdvertProvider). Requests under way keep running
  // on the old one only if it calls back; install the provider before the first request.
  void SetProvider(std::unique_ptr<AdProvider> provider);
  AdProvider& provider() { return *provider_; }

  /* STATE */
  bool isShowBanner = false;  ///< a banner is wanted on screen
  bool adsRemoved = false;    ///< the player bought the removal: no banner, no interstitial

  /* START-UP */
  // Starts the provider (test adverts when GameConstants::IS_TEST_MODE), reads the stored
  // remove-adverts flag and, unless adverts are removed, shows the banner. The argument is not
  // used. Runs by itself when the component starts; a second call does nothing.
  void Init(bool unused = false);

  /* REQUESTS */
  // Shows a rewarded video. Exactly one action follows: onSuccess 0.1 s after a video watched to
  // its end, onSkipped at once when it was closed early, onFailed when it failed, and onFailed
  // at once (inside this call) when nothing can be shown. Any action may be empty.
  void ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFailed,
                      std::function<void()> onSkipped);
  // Asks for an interstitial at a break point (`isMainPoint`: the round's level changes, true).
  // `cb` gets true once an advert is on screen, false at once when none is shown; `onClosed`
  // runs when a shown advert closes and is dropped after false. Either may be empty.
  void ShowAdsAndLoading(bool isMainPoint, std::function<void(bool shown)> cb, std::function<void()> onClosed);

  /* BANNER */
  // Marks the banner as wanted and asks the provider to show it (not with adverts removed).
  void showBannerView();
  // Marks the banner as not wanted and asks the provider to hide it.
  void hideBannerView();
  // Switches adverts off for the rest of the run: the banner goes, interstitials are refused.
  void RemoveAdsSuccess();

 protected:
  void on_create() override;
  void on_start() override;

 private:
  std::unique_ptr<AdProvider> provider_ = std::make_unique<NoAdvertProvider>();
  bool initialized_ = false;
  int rewardRequest_ = 0;  ///< bumped by each rewarded request; an older request's ending is dropped
};
