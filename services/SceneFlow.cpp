/*
 * Carries the steps between two screens. AdThen gives one continuation to several possible callers
 * (the manager's answer, the advert's close and the timed Backstop) through a shared Once, and
 * whichever comes first runs it. The overlay and sound helpers do nothing when their manager has
 * no instance.
 */
#include "services/SceneFlow.h"

#include <memory>

#include "audio/AudioManager2.h"
#include "catalogue/PlayCounter.h"
#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "services/AdsManager.h"
#include "ui/AlphaLoading.h"

namespace scene_flow {

namespace {

constexpr const char* TAG = "Menus";

// The one way on from an advert request; the first answer takes it, later ones find it gone.
struct Once {
  std::function<void()> go;
  // Empties go before running it, so a call that comes back here from inside run finds nothing
  // left. The explicit nullptr is needed because a moved-from std::function is not guaranteed to
  // be empty.
  void fire() {
    std::function<void()> run = std::move(go);
    go = nullptr;
    if (run) run();
  }
};

engine::Routine Backstop(std::shared_ptr<Once> once) {
  co_await engine::wait_real_seconds(AD_BACKSTOP_SECONDS);
  if (once->go) {
    engine::log_warning(TAG, "the advert never reported its end: the menu goes on without it");
    once->fire();
  }
}

}  // namespace

bool AdvertsDue() { return PlayCounter::getNumberTimePlayGame() >= GameConstants::MIN_LAUNCHES_FOR_START_ADS; }

void AdThen(engine::Component& owner, std::function<void()> go, bool isMainPoint) {
  auto once = std::make_shared<Once>();
  once->go = std::move(go);
  AdsManager* ads = AdsManager::Instance();
  if (!ads) {
    once->fire();
    return;
  }
  // Weak, because the screen may be gone by the time the manager answers; no backstop is started
  // then.
  const engine::Handle<engine::Component> keeper(&owner);
  ads->ShowAdsAndLoading(
      isMainPoint,
      [once, keeper](bool shown) {
        if (!shown) {
          once->fire();
          return;
        }
        if (engine::Component* c = keeper.get()) c->start_routine(Backstop(once));
      },
      [once] { once->fire(); });
}

void LoadScene(const std::string& name) {
  if (!engine::has_scene(name)) {
    engine::log_error(TAG, "no scene named " + name + " to load");
    // No next scene will come to end the overlay, so it is ended here and the player stays on the
    // current screen.
    EndOverlay();
    return;
  }
  engine::scene_tree().load_scene(name);
}

void StartOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading();
}

void EndOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->EndLoading();
}

void PlaySfx(const std::string& name) {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(name, "");
}

engine::Routine WaitThen(float seconds, std::function<void()> then) {
  co_await engine::wait_seconds(seconds);
  if (then) then();
}

}  // namespace scene_flow
