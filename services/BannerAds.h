#pragma once
// BannerAds: a house banner whose picture, text and link come from the game's backend. It asks
// the backend once, when it starts (when the remote switch allows it); a tap opens the link
// (http or https only) and sends "BannerAds:Click-" + its id. The banner's id names its picture's
// file only when it is a safe id. Main thread only.
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "remote/BannerData.h"

class BannerAds : public engine::Component {
 public:
  /* SCENE FIELDS */
  engine::Handle<engine::Node> gShow;      ///< weak: the banner's visible part
  std::string bannerId;                    ///< the banner's ad id, also its picture's file name
  std::string url;                         ///< opened on a tap; replaced by the backend's
  engine::Handle<engine::RawImage> image;  ///< weak
  engine::Handle<engine::Text> text;       ///< weak
  bool isLoadFromServer = true;

  void OnBannerData(std::optional<BannerData> data);
  void SetData(const BannerData& data);
  void OnClick();
  // The id the backend knows this game by: application id + "." + platform name.
  static std::string GameId();

  /* THE GAME'S HOUSE BANNER */
  static constexpr const char* HOUSE_BANNER_ID = "home";  ///< the id asked for at start
  static constexpr const char* HOUSE_BANNER_NAME = "BackendBanner";
  static constexpr int HOUSE_BANNER_SORT_ORDER = 1500;      ///< above screens and overlays, below a network's advert
  static constexpr float HOUSE_BANNER_RATIO = 50.0f / 320;  ///< height / width: a standard banner's shape
  // A full-width strip at the bottom of every screen (kept across loads), hidden until the
  // backend answers with a banner; the screens' banner areas make room for it while it shows.
  // It asks the backend once, when it starts. Make it once, at start-up, when a backend is set.
  static BannerAds* CreateHouseBanner();

 protected:
  void on_start() override;
  void on_destroy() override;

 private:
  void OnImageDownloaded();
  void Publish();
  bool houseBanner_ = false;  ///< this is the screens' house banner: the banner areas follow it
};
