#pragma once
// BannerArea: a strip at the bottom of a screen exactly as tall as the advertising banner shown
// there, lifting the screen's listed panels above it. The advertising manager publishes the
// shown banner's height / width in heightDivideWidth (0 while no banner shows); every area
// follows it on the next frame and changes its layout only when the ratio changed. While no
// network banner shows, the areas make room for the backend's house banner instead, when it shows.
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

class BannerArea : public engine::Component {
 public:
  // Height / width in pixels of the banner on screen; 0 while none shows. Written by AdsManager.
  static inline float heightDivideWidth = 0;
  // Height / width of the house banner (BannerAds) at the bottom; 0 while it is hidden. Written by BannerAds.
  static inline float houseBannerHeightDivideWidth = 0;
  // The ratio the areas follow: the network banner's when one shows, else the house banner's.
  static float ShownRatio() { return heightDivideWidth > 0 ? heightDivideWidth : houseBannerHeightDivideWidth; }

  float lastRatio = -1;  ///< the ratio last applied; -1 so that the first frame applies
  std::vector<engine::Handle<engine::Node>> listReposition;  ///< weak: panels (layout rectangles) kept above the strip

  // A strip "BannerArea" along the bottom of `parent` (a screen's stretched panel), lifting
  // `panels` above the banner: each panel's lower edge sits on the strip's top.
  static BannerArea* Create(engine::Node* parent, const std::vector<engine::Node*>& panels);

  void Show();
  void Hide();
  // Lays the strip and the listed panels out for `ratio` (the canvas width times it is the
  // banner's height in canvas units).
  void ApplyRatio(float ratio);
  // How many times a ratio was applied (tests: the same ratio twice lays out once).
  int applied() const { return applied_; }

 protected:
  void on_create() override;
  void on_update() override;

 private:
  int applied_ = 0;
};
