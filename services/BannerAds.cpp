#include "services/BannerAds.h"

#include "core/GameAnalytics.h"
#include "core/GameConstants.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/platform/app_services.h"
#include "engine/scene/node.h"
#include "remote/GSHelper.h"
#include "remote/ImageDownloader.h"
#include "services/AdsManager.h"

namespace {
constexpr const char* TAG = "BannerAds";
}

std::string BannerAds::GameId() {
  return engine::app_services().application_id() + "." + engine::app_services().platform_name();
}

void BannerAds::on_start() {
  if (!isLoadFromServer || GameConstants::SHOW_SERVER_BANNER <= 0) return;
  const std::string gameId = GameId();
  engine::log_info(TAG, "game id for banner " + gameId);
  GSHelper* backend = GSHelper::Instance();
  if (!backend) return;
  const engine::Handle<BannerAds> self(this);
  backend->RQGetAdsData(gameId, bannerId, [self](std::optional<BannerData> data) {
    if (BannerAds* b = self.get()) b->OnBannerData(std::move(data));
  });
}

void BannerAds::OnBannerData(std::optional<BannerData> data) {
  engine::Node* shown = gShow.get();
  if (!data) {
    if (shown) shown->set_active(false);
    return;
  }
  if (shown) shown->set_active(true);
  SetData(*data);
}

void BannerAds::SetData(const BannerData& data) {
  url = data.url.value_or("");
  if (data.imageUrl && !data.imageUrl->empty()) {
    if (!engine::is_safe_id(bannerId)) {
      engine::log_error(TAG, "the banner id \"" + bannerId + "\" cannot name a file; its picture is not fetched");
    } else if (!engine::AppServices::is_openable_url(*data.imageUrl)) {
      engine::log_error(TAG, "the banner's picture address is not http or https; it is not fetched");
    } else {
      const engine::Handle<BannerAds> self(this);
      ImageDownloader::download(
          *data.imageUrl, bannerId, ImageDownloader::TYPE_IMAGE,
          [self](bool ok) {
            if (BannerAds* b = self.get(); b && ok) b->OnImageDownloaded();
          },
          true);
    }
  }
  if (engine::Text* t = text.get()) t->text = data.text.value_or("");
}

void BannerAds::OnImageDownloaded() {
  if (std::optional<engine::TextureRef> picture = ImageDownloader::loadSprite(bannerId))
    if (engine::RawImage* shown = image.get()) shown->texture = *picture;
}

void BannerAds::OnClick() {
  // open_url refuses anything but http and https; an empty link opens nothing.
  if (!url.empty()) engine::app_services().open_url(url);
  GameAnalytics().design_event("BannerAds:Click-" + bannerId);
}
