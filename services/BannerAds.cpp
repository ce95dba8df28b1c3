/*
 * Fetches a banner's data from the backend, fills the strip with it and tells the screens' banner
 * areas how much room to leave. The request starts in on_start and its answer goes to
 * OnBannerData, which shows or hides the strip, applies the data and publishes the shape. The
 * picture takes a second asynchronous step through ImageDownloader, so text and link are in place
 * before it arrives. Only the house banner writes the ratio shared with BannerArea.
 */
#include "services/BannerAds.h"

#include "core/GameAnalytics.h"
#include "core/GameConstants.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/services/app_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "remote/GSHelper.h"
#include "remote/ImageDownloader.h"
#include "services/AdsManager.h"
#include "services/BannerArea.h"
#include "ui/UiBuild.h"

namespace {
constexpr const char* TAG = "BannerAds";
}

std::string BannerAds::GameId() {
  return engine::app_services().application_id() + "." + engine::app_services().platform_name();
}

void BannerAds::on_start() {
  // With either switch off nothing is requested, and a house banner stays hidden as
  // CreateHouseBanner left it.
  if (!isLoadFromServer || GameConstants::SHOW_SERVER_BANNER <= 0) return;
  const std::string gameId = GameId();
  engine::log_info(TAG, "game id for banner " + gameId);
  GSHelper* backend = GSHelper::Instance();
  if (!backend) return;
  // The answer may come after this component is destroyed; the weak handle then turns it into a
  // no-op.
  const engine::Handle<BannerAds> self(this);
  backend->RQGetAdsData(gameId, bannerId, [self](std::optional<BannerData> data) {
    if (BannerAds* b = self.get()) b->OnBannerData(std::move(data));
  });
}

void BannerAds::OnBannerData(std::optional<BannerData> data) {
  engine::Node* shown = gShow.get();
  if (!data) {
    if (shown) shown->set_active(false);
    Publish();
    return;
  }
  // The strip is switched on before Publish, which reads its active state; in the other order the
  // areas would be told 0.
  if (shown) shown->set_active(true);
  SetData(*data);
  Publish();
}

void BannerAds::Publish() {
  if (!houseBanner_) return;
  const engine::Node* shown = gShow.get();
  // Checking the whole hierarchy means a strip under an inactive parent also counts as hidden.
  // While shown, the ratio is 50 / 320 = 0.15625.
  BannerArea::houseBannerHeightDivideWidth = shown && shown->active_in_hierarchy() ? HOUSE_BANNER_RATIO : 0;
}

void BannerAds::on_destroy() {
  // The ratio is static and outlives this component, so without the reset the areas would keep
  // room for a banner that is gone.
  if (houseBanner_) BannerArea::houseBannerHeightDivideWidth = 0;
}

void BannerAds::SetData(const BannerData& data) {
  // An answer without a link clears the old one, so a tap never opens the address of an earlier
  // banner.
  url = data.url.value_or("");
  if (data.imageUrl && !data.imageUrl->empty()) {
    // The id becomes the picture's file name, so it is checked before the address. Either refusal
    // skips only the picture; the text is still set below.
    if (!engine::is_safe_id(bannerId)) {
      engine::log_error(TAG, "the banner id \"" + bannerId + "\" cannot name a file; its picture is not fetched");
    } else if (!engine::AppServices::is_openable_url(*data.imageUrl)) {
      engine::log_error(TAG, "the banner's picture address is not http or https; it is not fetched");
    } else {
      const engine::Handle<BannerAds> self(this);
      ImageDownloader::download(
          *data.imageUrl, bannerId, ImageDownloader::TYPE_IMAGE,
          [self](bool ok) {
            // A failed download changes nothing, so on the house banner the picture node stays
            // hidden and the text stands alone.
            if (BannerAds* b = self.get(); b && ok) b->OnImageDownloaded();
          },
          true);
    }
  }
  if (engine::Text* t = text.get()) t->text = data.text.value_or("");
}

void BannerAds::OnImageDownloaded() {
  // Loads by the same id the download was given, so bannerId must not change between the two
  // steps.
  if (std::optional<engine::TextureRef> picture = ImageDownloader::loadSprite(bannerId))
    if (engine::RawImage* shown = image.get()) {
      shown->texture = *picture;
      shown->node()->set_active(true);  // a strip without a picture shows its text alone
    }
}

void BannerAds::OnClick() {
  // open_url refuses anything but http and https; an empty link opens nothing.
  if (!url.empty()) engine::app_services().open_url(url);
  // The click is reported even when there was no link to open.
  GameAnalytics().design_event("BannerAds:Click-" + bannerId);
}

/* THE GAME'S HOUSE BANNER */

namespace {

// Keeps a full-width strip as tall as its shape makes it on the canvas of the moment.
class BannerStrip : public engine::Component {
 public:
  float heightDivideWidth = BannerAds::HOUSE_BANNER_RATIO;

 protected:
  void on_update() override {
    engine::RectTransform* rt = node()->rect_transform();
    const engine::Canvas* canvas = engine::root_canvas_of(node());
    // Worked out again each frame, so the strip follows a canvas that changes size: a width of 640
    // gives 640 x 0.15625 = 100 units of height.
    if (rt && canvas) rt->size_delta.y = canvas->size().x * heightDivideWidth;
  }
};

}  // namespace

BannerAds* BannerAds::CreateHouseBanner() {
  engine::Node* root = ui_build::Canvas(HOUSE_BANNER_NAME, nullptr, HOUSE_BANNER_SORT_ORDER);
  root->keep_across_loads();
  engine::Node* strip = ui_build::Child(root, "Banner", {0.5f, 0}, {0, 0}, {0, 0});
  engine::RectTransform* rt = strip->rect_transform();
  rt->anchor_min = {0, 0};
  rt->anchor_max = {1, 0};
  rt->pivot = {0.5f, 0};
  strip->add_component<BannerStrip>();
  ui_build::Fill(strip, ui_build::PANEL_COLOR);
  engine::Node* pictureNode = ui_build::Stretched(strip, "Picture");
  auto* picture = pictureNode->add_component<engine::RawImage>();
  picture->raycast_target = false;
  pictureNode->set_active(false);  // until a picture has arrived
  engine::Text* label = ui_build::Label(ui_build::Stretched(strip, "Text"), "", 28);
  label->bold = true;
  auto* button = strip->add_component<engine::Button>();
  strip->set_active(false);  // until the backend answers with a banner

  // The component sits on the root, not on the strip, so hiding the strip does not deactivate the
  // object waiting for the backend's answer. Its bannerId has to be set before on_start sends the
  // request.
  auto* banner = root->add_component<BannerAds>();
  banner->houseBanner_ = true;
  banner->bannerId = HOUSE_BANNER_ID;
  banner->gShow = engine::Handle<engine::Node>(strip);
  banner->image = engine::Handle<engine::RawImage>(picture);
  banner->text = engine::Handle<engine::Text>(label);
  const engine::Handle<BannerAds> self(banner);
  button->on_click.add([self] {
    if (BannerAds* b = self.get()) b->OnClick();
  });
  return banner;
}
