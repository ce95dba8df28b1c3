#pragma once
// AdsModule: the house-ad panel, advertising the maker's own offers: a picture, a name, a
// description and a link opened by the download button. Each show() takes the next local offer
// through the stored counter "AdModule_indexLocalAds"; the close button appears 2 s after the
// panel opens. Offers kept in the stored text "list_ads" (a JSON array of objects with "id",
// "url", "img_url", "image_id", "name", "description") can be drawn with loadAds().
//
// Outside input stays in its place: links open only when they are http or https (through the
// app services), pictures download only from http or https, and an "image_id" names a file only
// when it is a safe id. Main thread only.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class AdsModule : public engine::Component {
 public:
  static constexpr const char* KEY_INDEX = "AdModule_indexLocalAds";
  static constexpr const char* KEY_LIST = "list_ads";
  static constexpr const char* COUNT_ERROR = "ERROR LIST IMAGE AND URL COUNT. SHould be equal";
  static constexpr float CLOSE_DELAY_SECONDS = 2.0f;
  static constexpr const char* PANEL_NAME = "HouseAd";

  /* SCENE FIELDS */
  engine::Handle<engine::Node> container;     ///< weak: the visible panel
  engine::Handle<engine::Node> gButtonClose;  ///< weak: the close button
  engine::Handle<engine::RawImage> imgAds;    ///< weak: the offer's picture
  engine::Handle<engine::Text> nameAds, desAds;
  std::vector<engine::TextureRef> listLocalAds;  ///< the local offers' pictures
  std::vector<std::string> listLocalUrl;         ///< their links, in the same order

  /* STATE */
  std::string url;  ///< link of the offer on show
  int ads_id = 0;   ///< id of the last stored offer taken
  static inline int localAdIndex = -1;

  /* PANEL */
  // The house-ad panel of the game (built on first use, kept across scene loads) opened on its
  // next local offer.
  static AdsModule* Open();
  // Builds the panel with the game's own local offers; its container starts hidden.
  static AdsModule* Build();
  void show();
  void hide();
  void onClickDownload();

  /* STORED OFFERS */
  static void cacheAds(const nlohmann::json& list);
  static nlohmann::json getListAds();
  // The stored offers that carry an id (nothing records clicks, so none is left out for that).
  static nlohmann::json getListAdsNotClicked();
  // Draws one offer of `list` (the stored ones when absent) and shows it once its picture is
  // there; false when there is none.
  bool loadAds(std::optional<nlohmann::json> list = std::nullopt);

 private:
  engine::Routine ShowCloseLater();
  engine::Routine ShowLoadedPicture(std::string fileName);
  void OpenPanel();
};
