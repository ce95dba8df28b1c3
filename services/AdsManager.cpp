/*
 * Runs the game's adverts over two networks: the first is tried before the second for
 * interstitials and rewarded videos, and it alone carries the banner. Init() starts both and asks
 * for the first loads; endings and failed loads come back through the callbacks set in
 * BindEvents(). showing_ records the one full-screen advert on screen, and the closing handlers
 * act only on an event that matches its kind and network, so a late or repeated ending changes
 * nothing. The caller's actions wait in members until an ending chooses which one runs.
 * on_update() repeats failed loads when their wait is over and ends an advert that stays silent
 * past its deadline.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "catalogue/PlayCounter.h"
#include "core/GameAnalytics.h"
#include "core/GameConstants.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "services/BannerArea.h"
#include "services/DelayUtils.h"
#include "services/NoAdNetwork.h"
#include "ui/AlphaLoading.h"

namespace {
constexpr const char* TAG = "AdsManager";
// Indices into networks_ and retries_, and also the order in which the networks are tried.
constexpr int FIRST = 0;
constexpr int SECOND = 1;
}  // namespace

// Returns the known manager, else one already placed in the scene, else a new one on its own node.
// Null when no scene tree is current, so callers must check the result.
AdsManager* AdsManager::Instance() {
  if (ins) return ins.get();
  engine::SceneTree* tree = engine::SceneTree::current();
  if (!tree) {
    engine::log_error(TAG, "AdsManager asked for while no engine runs");
    return nullptr;
  }
  if (AdsManager* placed = tree->find_component<AdsManager>()) {
    ins = engine::Handle<AdsManager>(placed);
    return placed;
  }
  engine::Node* holder = engine::create_node("AdsManager");
  // The creation step stores the new manager in ins and keeps its object across loads.
  return holder->add_component<AdsManager>();
}

void AdsManager::on_create() {
  // Instance() may have put this very manager in ins before this step runs, hence the comparison
  // with this: only a second manager removes itself, along with its node.
  if (ins && ins.get() != this) {
    engine::destroy(node());
    return;
  }
  ins = engine::Handle<AdsManager>(this);
  node()->keep_across_loads();
  // Both slots are filled from the start, and SetNetworks() swaps a null for a NoAdNetwork too, so
  // the rest of the code uses networks_ without null checks.
  networks_[FIRST] = std::make_unique<NoAdNetwork>();
  networks_[SECOND] = std::make_unique<NoAdNetwork>();
}

void AdsManager::on_start() { Init(); }

float AdsManager::Now() const { return engine::game_clock().realtime_since_startup(); }

/* NETWORKS */

void AdsManager::SetNetworks(std::unique_ptr<engine::AdNetwork> first, std::unique_ptr<engine::AdNetwork> second) {
  // Must come before the networks are replaced: EndSilentAdvert() still calls the old network and
  // runs the caller's action for the advert that was cut off.
  if (IsShowingFullScreen()) {
    // The old network's ending can no longer come: end the advert here, once.
    EndSilentAdvert();
  }
  networks_[FIRST] = first ? std::move(first) : std::make_unique<NoAdNetwork>();
  networks_[SECOND] = second ? std::move(second) : std::make_unique<NoAdNetwork>();
  // Waiting times and failure counts belong to the old networks; the new ones start with none.
  retries_ = {};
  // Without this reset RequestBanner() would take the banner as already asked for and never load
  // one from the new network.
  bannerRequested_ = bannerLoaded_ = false;
  // The old network's banner went with it: the screens come down until the new one shows its own.
  BannerArea::heightDivideWidth = 0;
  BindEvents(FIRST);
  BindEvents(SECOND);
  // Before Init() the new networks are only stored and bound; Init() starts them later. Afterwards
  // they are started and loaded here, because Init() does its work only once.
  if (initialized_) {
    StartNetworks();
    if (adsRemoved) {
      RequestRewardBasedVideo();
    } else {
      if (isShowBanner) showBannerView();
      requestAdmob();
    }
  }
}

void AdsManager::BindEvents(int index) {
  // The callbacks hold a handle instead of a bare pointer and look it up on each call, so an event
  // that arrives after the manager is gone does nothing.
  const engine::Handle<AdsManager> self(this);
  engine::AdNetworkEvents events;
  if (index == FIRST) {
    events.banner_loaded = [self] {
      if (AdsManager* m = self.get()) m->HandleBannerLoaded();
    };
    events.banner_failed = [self](const std::string& error) {
      engine::log_warning(TAG, "Fail to load banner " + error);
      if (AdsManager* m = self.get()) m->LoadFailed(FIRST, LOAD_BANNER, error);
    };
  }
  events.interstitial_closed = [self, index] {
    if (AdsManager* m = self.get()) m->HandleInterstitialClosed(index);
  };
  events.interstitial_failed_to_show = [self, index](const std::string& error) {
    if (AdsManager* m = self.get()) m->HandleInterstitialFailedToShow(index, error);
  };
  events.interstitial_failed_to_load = [self, index](const std::string& error) {
    if (AdsManager* m = self.get()) m->LoadFailed(index, LOAD_INTERSTITIAL, error);
  };
  events.rewarded_earned = [self, index] {
    AdsManager* m = self.get();
    // Counts only while this network's own video is on screen, so an earlier video's late event
    // cannot earn the reward for the current one.
    if (m && m->showing_.kind == Showing::REWARDED && m->showing_.network == index) m->isRewarded = true;
  };
  events.rewarded_closed = [self, index](engine::RewardedResult result) {
    if (AdsManager* m = self.get()) m->HandleRewardedClosed(index, result);
  };
  events.rewarded_failed_to_load = [self, index](const std::string& error) {
    engine::log_info(TAG, "Fail to load. Try load again");
    if (AdsManager* m = self.get()) m->LoadFailed(index, LOAD_REWARDED, error);
  };
  networks_[index]->set_events(std::move(events));
}

// Skips a network that is already initialized, so it can run again after SetNetworks() brings in
// others.
void AdsManager::StartNetworks() {
  if (!networks_[FIRST]->is_initialized()) {
    networks_[FIRST]->initialize("", GameConstants::IS_TEST_MODE);
    networks_[FIRST]->set_app_volume(FIRST_NETWORK_APP_VOLUME);
  }
  if (!networks_[SECOND]->is_initialized())
    networks_[SECOND]->initialize(SECOND_NETWORK_GAME_ID, GameConstants::IS_TEST_MODE);
}

/* START-UP */

void AdsManager::Init() {
  // Called from on_start() and from both full-screen requests, whichever comes first; later calls
  // return here.
  if (initialized_) return;
  initialized_ = true;
  BindEvents(FIRST);
  BindEvents(SECOND);
  StartNetworks();
  adsRemoved = GameStatic::isRemoveAds();
  // With adverts removed, rewarded videos are still loaded, as ShowRewardedAd() does not depend on
  // adsRemoved. The banner and interstitials are not requested.
  if (adsRemoved) {
    RequestRewardBasedVideo();
    return;
  }
  showBannerView();
  requestAdmob();
}

void AdsManager::requestAdmob() {
  if (adsRemoved) return;
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AdsManager::RequestInterstitial() {
  Load(FIRST, LOAD_INTERSTITIAL);
  // The second network's default placement is loaded beside it.
  if (!networks_[SECOND]->is_interstitial_ready()) Load(SECOND, LOAD_INTERSTITIAL);
}

void AdsManager::RequestRewardBasedVideo() {
  Load(FIRST, LOAD_REWARDED);
  if (!networks_[SECOND]->is_rewarded_ready()) Load(SECOND, LOAD_REWARDED);
}

void AdsManager::RequestBanner() {
  // bannerRequested_ stays true after a failed load: the repeat goes from on_update() straight to
  // Load(), so a second request here would only double it.
  if (adsRemoved || bannerRequested_) return;
  bannerRequested_ = true;
  Load(FIRST, LOAD_BANNER);
}

engine::BannerRequest AdsManager::MakeBannerRequest() {
  engine::BannerRequest request;
  request.unit_id = BANNER_UNIT_ID;
  request.anchored_adaptive = true;
  request.width = engine::BannerRequest::FULL_WIDTH;
  request.position = engine::BannerPosition::BOTTOM;
  request.test_devices = {BANNER_TEST_DEVICE};
  return request;
}

void AdsManager::Load(int network, LoadKind kind) {
  // -1 means no repeat is waiting. It is cleared before the network is called, since a load that
  // fails inside the call sets a new time in LoadFailed(), which clearing afterwards would erase.
  retries_[network][kind].at = -1;
  engine::AdNetwork& n = *networks_[network];
  switch (kind) {
    case LOAD_INTERSTITIAL:
      n.load_interstitial(INTERSTITIAL_UNIT_ID);
      break;
    case LOAD_REWARDED:
      n.load_rewarded(REWARDED_UNIT_ID);
      break;
    case LOAD_BANNER:
      n.load_banner(MakeBannerRequest());
      break;
  }
}

void AdsManager::LoadFailed(int network, LoadKind kind, const std::string& error) {
  Retry& retry = retries_[network][kind];
  ++retry.failures;
  // The wait doubles with each failure in a row, up to the cap: failure 1 gives 2^0 = 1 times
  // RETRY_FIRST_SECONDS, failure 2 twice that, failure 4 eight times. However large the power
  // grows, the minimum keeps the wait at RETRY_CAP_SECONDS.
  const float wait =
      std::min(RETRY_CAP_SECONDS, RETRY_FIRST_SECONDS * std::exp2(static_cast<float>(retry.failures - 1)));
  retry.at = Now() + wait;
  engine::log_info(TAG, "network " + networks_[network]->label() + " failed to load (" + error +
                            "); loading again in " + std::to_string(static_cast<int>(wait)) + " s");
}

void AdsManager::on_update() {
  const float now = Now();
  // Without this deadline a network that never reports an ending would leave showing_ set, and
  // every later full-screen request would be refused.
  if (showing_.kind != Showing::NONE && now >= showing_.deadline) {
    engine::log_warning(TAG, "the advert on screen never reported its end; ending it");
    EndSilentAdvert();
  }
  for (int network = 0; network < 2; ++network)
    for (int kind = 0; kind < 3; ++kind) {
      Retry& retry = retries_[network][kind];
      if (retry.at < 0 || now < retry.at) continue;
      // Adverts may have been removed while this load was waiting. An interstitial or banner
      // repeat is then dropped, while rewarded videos keep loading.
      if (kind != LOAD_REWARDED && adsRemoved) {
        retry.at = -1;
        continue;
      }
      Load(network, static_cast<LoadKind>(kind));
    }
}

/* FULL SCREEN */

bool AdsManager::CanShowFullScreenAd(bool isMainPoint) const {
  const float t = Now();
  if (isMainPoint) {
    if (t - lastMainAdTime < static_cast<float>(GameConstants::ADS_GAP_SHORT)) return false;
  } else if (t - lastAdTime < static_cast<float>(GameConstants::ADS_GAP_LONG)) {
    return false;
  }
  return PlayCounter::getNumberTimePlaySong() >= GameConstants::MIN_SONGS_FOR_ADS;
}

bool AdsManager::isAdmobReady() const { return networks_[FIRST]->is_interstitial_ready(); }

bool AdsManager::PutOnScreen(Showing kind, int network) {
  // Set before the network is asked to show, so an ending delivered inside that call already finds
  // its advert in showing_.
  showing_ = {kind, network, Now() + FULL_SCREEN_WATCHDOG_SECONDS};
  retries_[network][kind == Showing::REWARDED ? LOAD_REWARDED : LOAD_INTERSTITIAL].failures = 0;
  engine::AdNetwork& n = *networks_[network];
  const bool shown = kind == Showing::REWARDED ? n.show_rewarded() : n.show_interstitial();
  if (!shown) {
    // Ready, yet refused to show: nothing is on screen, so the next option is tried.
    engine::log_warning(TAG, "network " + n.label() + " was ready but did not show its advert");
    showing_ = {};
  }
  return shown;
}

// `cb` hears at once whether an advert came up; `onClosed` runs later, when that advert ends. When
// nothing is shown, `cb` gets false and `onClosed` is dropped without being run.
void AdsManager::ShowAdsAndLoading(bool isMainPoint, std::function<void(bool)> cb, std::function<void()> onClosed) {
  Init();  // a request in the manager's first frame finds its networks started
  auto wrapper = [cb = std::move(cb)](bool shown) {
    if (shown)
      if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading();
    if (cb) cb(shown);
  };
  // Checked before adsFullScreenCloseCb is assigned, so a refused request cannot overwrite the
  // closing action of the advert on screen.
  if (adsRemoved || IsShowingFullScreen() || !CanShowFullScreenAd(isMainPoint)) {
    wrapper(false);
    return;
  }
  adsFullScreenCloseCb = std::move(onClosed);
  engine::log_info(TAG, "interstitial: the first network first, then the second");
  ShowInterstitialAd(wrapper);
  if (!isMainPoint) GameAnalytics().design_event("Ads:ShowAds:NotMain", 1);
}

void AdsManager::ShowInterstitialAd(const std::function<void(bool)>& wrapper) {
  if (networks_[FIRST]->is_interstitial_ready()) {
    engine::log_info(TAG, "admob ready, show ads now ");
    if (PutOnScreen(Showing::INTERSTITIAL, FIRST)) {
      // The first network's next interstitial is asked for as soon as this one is up, which is why
      // the closing handlers reload only the second network's.
      RequestInterstitial();
      wrapper(true);
      GameAnalytics().ad_event(engine::AdAction::SHOW, engine::AdType::INTERSTITIAL, FIRST_NETWORK_LABEL,
                               INTERSTITIAL_UNIT_ID);
      return;
    }
    RequestInterstitial();
  }
  if (networks_[SECOND]->is_initialized() && networks_[SECOND]->is_interstitial_ready()) {
    engine::log_info(TAG, "the first network has no interstitial ready; the second shows one");
    if (PutOnScreen(Showing::INTERSTITIAL, SECOND)) {
      wrapper(true);
      GameAnalytics().ad_event(engine::AdAction::SHOW, engine::AdType::INTERSTITIAL, networks_[SECOND]->label(),
                               SECOND_NETWORK_GAME_ID);
      return;
    }
    Load(SECOND, LOAD_INTERSTITIAL);
  }
  engine::log_info(TAG, "neither network has an interstitial ready");
  wrapper(false);
  // Dropped before OnFullScreenAdClosed(), which would otherwise run it although no advert was
  // shown. That call still ends the overlay and restarts both gaps.
  adsFullScreenCloseCb = nullptr;
  GameAnalytics().ad_event(engine::AdAction::FAILED_SHOW, engine::AdType::INTERSTITIAL, FIRST_NETWORK_LABEL,
                           INTERSTITIAL_UNIT_ID);
  OnFullScreenAdClosed();
}

void AdsManager::OnFullScreenAdClosed() {
  EndOverlay();
  lastMainAdTime = lastAdTime = Now();
  // Moved out and cleared before it is called, because the action may itself request an advert and
  // store a new closing action, which clearing afterwards would lose.
  std::function<void()> fn = std::move(adsFullScreenCloseCb);
  adsFullScreenCloseCb = nullptr;
  if (fn) fn();
}

// Tries a video from the first network, then the second, then an interstitial from each in the
// same order. The gaps, the song count and adsRemoved are not consulted. Once an advert is up, its
// ending chooses one of the three actions; with nothing to show, onFailed runs before this
// returns.
void AdsManager::ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFailed,
                                std::function<void()> onSkipped) {
  Init();
  if (IsShowingFullScreen()) {
    // The advert on screen keeps its own actions; this request has nothing to show.
    engine::log_info(TAG, "No video available");
    if (onFailed) onFailed();
    return;
  }
  adsRewardSuccessCb = std::move(onSuccess);
  adsRewardFailCb = std::move(onFailed);
  adsRewardSkipCb = std::move(onSkipped);
  // Cleared for each request, or a reward earned by an earlier video would count for this one.
  isRewarded = false;
  for (int network : {FIRST, SECOND}) {
    if (!networks_[network]->is_initialized() || !networks_[network]->is_rewarded_ready()) continue;
    if (PutOnScreen(Showing::REWARDED, network)) {
      if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading();
      return;
    }
    // Ready but refused: a fresh video is loaded for later and the loop goes on to the next
    // network.
    Load(network, LOAD_REWARDED);
  }
  // No video anywhere: an interstitial earns the reward when it closes.
  for (int network : {FIRST, SECOND}) {
    if (!networks_[network]->is_initialized() || !networks_[network]->is_interstitial_ready()) continue;
    if (network == FIRST) engine::log_info(TAG, "admob ready, show fake reward ads now ");
    else engine::log_info(TAG, "the first network has no interstitial ready; the second shows one for the reward");
    if (!PutOnScreen(Showing::REWARD_SUBSTITUTE, network)) {
      Load(network, LOAD_INTERSTITIAL);
      continue;
    }
    if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading();
    if (network == FIRST) RequestInterstitial();
    adsFullScreenCloseCb = adsRewardSuccessCb;
    GameAnalytics().ad_event(engine::AdAction::SHOW, engine::AdType::INTERSTITIAL,
                             network == FIRST ? std::string(FIRST_NETWORK_LABEL) : networks_[SECOND]->label(),
                             network == FIRST ? INTERSTITIAL_UNIT_ID : SECOND_NETWORK_GAME_ID);
    return;
  }
  // Taken out before the members are cleared and called last, so the action may request another
  // advert without its new actions being wiped.
  std::function<void()> fail = std::move(adsRewardFailCb);
  ClearRewardActions();
  RequestRewardBasedVideo();
  GameAnalytics().ad_event(engine::AdAction::FAILED_SHOW, engine::AdType::REWARDED_VIDEO, FIRST_NETWORK_LABEL,
                           REWARDED_UNIT_ID);
  engine::log_info(TAG, "No video available");
  if (fail) fail();
}

void AdsManager::HandleInterstitialClosed(int network) {
  const Showing kind = showing_.kind;
  // Passes only the first ending of the advert on screen. After a normal ending or the deadline
  // showing_ is empty, so a repeat stops here and the closing action cannot run twice.
  if ((kind != Showing::INTERSTITIAL && kind != Showing::REWARD_SUBSTITUTE) || showing_.network != network) {
    engine::log_info(TAG, "an interstitial ended that is no longer on screen; ignored");
    return;
  }
  showing_ = {};
  if (network == SECOND) Load(SECOND, LOAD_INTERSTITIAL);
  if (kind == Showing::REWARD_SUBSTITUTE) {
    // The reward is granted however the stand-in was closed; the other two actions are done with.
    adsRewardFailCb = adsRewardSkipCb = nullptr;
    // The reward itself is not lost: ShowRewardedAd() left a copy in adsFullScreenCloseCb, which
    // OnFullScreenAdClosed() runs below.
    adsRewardSuccessCb = nullptr;
  }
  OnFullScreenAdClosed();
}

void AdsManager::HandleInterstitialFailedToShow(int network, const std::string& error) {
  const Showing kind = showing_.kind;
  if ((kind != Showing::INTERSTITIAL && kind != Showing::REWARD_SUBSTITUTE) || showing_.network != network) {
    engine::log_info(TAG, "an interstitial failed to show that is no longer on screen; ignored");
    return;
  }
  engine::log_warning(TAG, "the interstitial failed to show: " + error);
  showing_ = {};
  // The first network's next one was asked for when this one was shown.
  if (network == SECOND) Load(SECOND, LOAD_INTERSTITIAL);
  if (kind == Showing::REWARD_SUBSTITUTE) {
    // Nothing was watched: the stand-in earns no reward.
    adsFullScreenCloseCb = nullptr;
    // Runs the caller's onFailed and ends the overlay. The gap times stay as they were, unlike
    // after a plain interstitial that failed to show.
    RewardError();
    return;
  }
  // The caller goes on as after any advert: the overlay ends and its closing action runs.
  OnFullScreenAdClosed();
}

void AdsManager::HandleRewardedClosed(int network, engine::RewardedResult result) {
  if (showing_.kind != Showing::REWARDED || showing_.network != network) {
    engine::log_info(TAG, "a rewarded video ended that is no longer on screen; ignored");
    return;
  }
  // Emptied before any action runs, so an action that asks for another advert is not refused as if
  // this one were still up.
  showing_ = {};
  Load(network, LOAD_REWARDED);
  engine::log_info(TAG, "Done reward video. Try load again");
  // Either sign is enough: a video closed with SKIPPED still pays when rewarded_earned came first.
  // Without it, SKIPPED runs the skip action and any other result the failure action.
  if (result == engine::RewardedResult::FINISHED || isRewarded) {
    if (network == SECOND) engine::log_info(TAG, "The ad was successfully shown.");
    Reward(network);
  } else if (result == engine::RewardedResult::SKIPPED) {
    if (network == SECOND) engine::log_info(TAG, "The ad was skipped before reaching the end.");
    RewardSkip();
  } else {
    RewardError();
  }
}

void AdsManager::Reward(int network) {
  std::function<void()> success = std::move(adsRewardSuccessCb);
  ClearRewardActions();
  // The reward runs REWARD_DELAY_SECONDS later as a routine. It owns the moved action, so clearing
  // the members or a new request in between does not touch it.
  if (success) start_routine(DelayUtils::WaitThenCall(REWARD_DELAY_SECONDS, std::move(success)));
  isRewarded = true;
  // A finished video also restarts both interstitial gaps; a skipped or failed one leaves them
  // alone.
  lastMainAdTime = lastAdTime = Now();
  EndOverlay();
  GameAnalytics().ad_event(engine::AdAction::SHOW, engine::AdType::REWARDED_VIDEO,
                           network == FIRST ? std::string(FIRST_NETWORK_LABEL) : networks_[SECOND]->label(),
                           network == FIRST ? REWARDED_UNIT_ID : REWARD_PLACEMENT);
}

// Ends a reward request without granting it. As in RewardSkip(), the actions are cleared and the
// overlay ended before the caller's action runs, so that action may start a new request.
void AdsManager::RewardError() {
  std::function<void()> fail = std::move(adsRewardFailCb);
  ClearRewardActions();
  EndOverlay();
  if (fail) fail();
}

void AdsManager::RewardSkip() {
  std::function<void()> skip = std::move(adsRewardSkipCb);
  ClearRewardActions();
  EndOverlay();
  if (skip) skip();
}

void AdsManager::ClearRewardActions() { adsRewardSuccessCb = adsRewardFailCb = adsRewardSkipCb = nullptr; }

void AdsManager::EndOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->EndLoading();
}

// Ends the advert on screen in its network's place, for on_update() when the deadline passes and
// for SetNetworks() before a swap. The caller gets its closing or failure action as usual and is
// not left waiting.
void AdsManager::EndSilentAdvert() {
  const OnScreen was = showing_;
  // Emptied first, so the network's own ending, should it still come, no longer matches and is
  // ignored.
  showing_ = {};
  if (was.kind == Showing::INTERSTITIAL) {
    // Only the second network needs a new load here; the first was asked for its next interstitial
    // when this one was shown.
    if (was.network == SECOND) Load(SECOND, LOAD_INTERSTITIAL);
    OnFullScreenAdClosed();
    return;
  }
  // A reward that was never seen to the end is not granted.
  adsFullScreenCloseCb = nullptr;
  Load(was.network, was.kind == Showing::REWARDED ? LOAD_REWARDED : LOAD_INTERSTITIAL);
  RewardError();
}

/* BANNER */

void AdsManager::showBannerView() {
  // Records the wish even if nothing can be drawn yet. The first call only requests the banner;
  // when it arrives, HandleBannerLoaded() sees the wish and calls this again to show it.
  isShowBanner = true;
  if (adsRemoved) return;
  if (!bannerRequested_) {
    RequestBanner();
    return;
  }
  if (!bannerLoaded_) return;
  engine::AdNetwork& n = *networks_[FIRST];
  n.show_banner();
  const int width = n.banner_width();
  const int height = n.banner_height();
  engine::log_info(TAG, "Banner size " + std::to_string(width) + "x" + std::to_string(height));
  // The height as a share of the width, for example 320x50 gives 50 / 320 = 0.15625. The casts
  // matter, since whole-number division would give 0, and a width of 0 leaves the old share in
  // place.
  if (width > 0) BannerArea::heightDivideWidth = static_cast<float>(height) / static_cast<float>(width);
}

void AdsManager::hideBannerView() {
  if (bannerRequested_) {
    networks_[FIRST]->hide_banner();
    BannerArea::heightDivideWidth = 0;
  }
  // A banner still loading is not cancelled; with this false, HandleBannerLoaded() hides it on
  // arrival.
  isShowBanner = false;
}

void AdsManager::HandleBannerLoaded() {
  bannerLoaded_ = true;
  retries_[FIRST][LOAD_BANNER].failures = 0;
  // The wish may have changed during the load: hideBannerView() or RemoveAdsSuccess() can have run
  // since the request, and the banner is then hidden and takes no room.
  if (isShowBanner && !adsRemoved) {
    showBannerView();
  } else {
    networks_[FIRST]->hide_banner();
    BannerArea::heightDivideWidth = 0;
  }
}

// Takes effect at once: the banner goes and its room is given back, ShowAdsAndLoading() refuses
// from now on, and on_update() drops waiting interstitial and banner loads. An advert already on
// screen still ends normally.
void AdsManager::RemoveAdsSuccess() {
  adsRemoved = true;
  // Stored, so the removal outlives this run.
  GameStatic::setRemoveAdsFlag(1);
  // A banner requested but not yet loaded is covered too, as HandleBannerLoaded() checks
  // adsRemoved when it arrives.
  if (bannerRequested_) networks_[FIRST]->hide_banner();
  BannerArea::heightDivideWidth = 0;
}
