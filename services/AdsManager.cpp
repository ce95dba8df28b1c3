#include "services/AdsManager.h"

#include <utility>

#include "core/GameConstants.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "services/DelayUtils.h"

namespace {
constexpr const char* TAG = "AdsManager";
}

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
  if (ins && ins.get() != this) {
    engine::destroy(node());
    return;
  }
  ins = engine::Handle<AdsManager>(this);
  node()->keep_across_loads();
}

void AdsManager::on_start() { Init(); }

void AdsManager::SetProvider(std::unique_ptr<AdProvider> provider) {
  provider_ = provider ? std::move(provider) : std::make_unique<NoAdvertProvider>();
}

void AdsManager::Init(bool /*unused*/) {
  if (initialized_) return;
  initialized_ = true;
  provider_->Start(GameConstants::IS_TEST_MODE);
  adsRemoved = GameStatic::isRemoveAds();
  if (adsRemoved) {
    provider_->HideBanner();
    return;
  }
  showBannerView();
}

void AdsManager::ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFailed,
                                std::function<void()> onSkipped) {
  const int request = ++rewardRequest_;
  // The provider may end the advert inside the call or on a later frame; either way only the
  // newest request's ending counts, and only once.
  auto ended = std::make_shared<bool>(false);
  engine::Handle<AdsManager> self(this);
  auto closed = [self, request, ended, onSuccess, onFailed, onSkipped](engine::RewardedResult result) {
    if (*ended) return;
    *ended = true;
    AdsManager* manager = self.get();
    if (!manager || manager->rewardRequest_ != request) return;
    switch (result) {
      case engine::RewardedResult::FINISHED:
        // The reward comes a moment after the video closes, as the networks require.
        manager->start_routine(DelayUtils::WaitThenCall(REWARD_DELAY_SECONDS, onSuccess));
        break;
      case engine::RewardedResult::SKIPPED:
        if (onSkipped) onSkipped();
        break;
      case engine::RewardedResult::FAILED:
        if (onFailed) onFailed();
        break;
    }
  };
  if (provider_->ShowRewarded(closed)) return;
  *ended = true;
  if (onFailed) onFailed();
  engine::log_info(TAG, "No video available");
}

void AdsManager::ShowAdsAndLoading(bool /*isMainPoint*/, std::function<void(bool)> cb,
                                   std::function<void()> onClosed) {
  if (adsRemoved) {
    if (cb) cb(false);
    return;
  }
  // The closing action must follow the decision even when a provider closes inside the call.
  struct Pending {
    std::function<void()> onClosed;
    bool decided = false;
    bool closedEarly = false;
  };
  auto pending = std::make_shared<Pending>();
  pending->onClosed = std::move(onClosed);
  auto runClosed = [pending] {
    std::function<void()> fn = std::move(pending->onClosed);
    pending->onClosed = nullptr;
    if (fn) fn();
  };
  const bool shown = provider_->ShowInterstitial([pending, runClosed] {
    if (!pending->decided) {
      pending->closedEarly = true;
      return;
    }
    runClosed();
  });
  pending->decided = true;
  if (!shown) pending->onClosed = nullptr;
  if (cb) cb(shown);
  if (shown && pending->closedEarly) runClosed();
}

void AdsManager::showBannerView() {
  isShowBanner = true;
  if (adsRemoved) return;
  provider_->ShowBanner();
}

void AdsManager::hideBannerView() {
  isShowBanner = false;
  provider_->HideBanner();
}

void AdsManager::RemoveAdsSuccess() {
  adsRemoved = true;
  provider_->HideBanner();
}
