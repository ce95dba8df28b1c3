#pragma once
// BannerData: a house banner as the backend describes it; each text is absent when the answer
// lacks it.
#include <optional>
#include <string>

struct BannerData {
  std::optional<std::string> url;       ///< opened when the banner is tapped
  std::optional<std::string> imageUrl;  ///< the banner's picture
  std::optional<std::string> text;      ///< the caption
};
