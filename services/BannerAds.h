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

 protected:
  void on_start() override;

 private:
  void OnImageDownloaded();
};
