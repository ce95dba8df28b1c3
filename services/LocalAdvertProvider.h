#pragma once
// LocalAdvertProvider: a stand-in advert network for desktop runs (`tapfall --ads local`). A
// rewarded request puts up a full-screen panel reading "Advert" for two real seconds and then
// reports the video watched to its end, so the reward follows; a second request while the
// panel is up finds nothing ready. It has no interstitials and no banner.
//
// The panel is kept across scene loads, so a request always ends once, even when a scene
// changes under it. Main thread only.
#include <functional>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "services/AdProvider.h"

class LocalAdvertProvider : public AdProvider {
 public:
  static constexpr float ADVERT_SECONDS = 2.0f;   ///< real seconds the panel stays up
  static constexpr int PANEL_SORT_ORDER = 2000;   ///< above every screen and overlay
  static constexpr const char* PANEL_NAME = "LocalAdvert";
  static constexpr const char* PANEL_TEXT = "Advert";

  void Start(bool /*testMode*/) override {}
  // Puts the panel up and returns true; false while one is up or without an engine.
  bool ShowRewarded(std::function<void(engine::RewardedResult result)> closed) override;
  bool ShowInterstitial(std::function<void()> /*closed*/) override { return false; }
  void ShowBanner() override {}
  void HideBanner() override {}

  // True while the panel is up.
  static bool IsShowing();
};

// The panel's component: ends the advert after ADVERT_SECONDS of real time.
class LocalAdvertPanel : public engine::Component {
 public:
  std::function<void(engine::RewardedResult)> closed;  ///< runs once: FINISHED, or FAILED when destroyed early

 protected:
  void on_start() override;
  void on_destroy() override;

 private:
  engine::Routine Play();
  void End(engine::RewardedResult result);
};
