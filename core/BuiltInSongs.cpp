#include "core/BuiltInSongs.h"

#include <algorithm>
#include <cctype>

namespace {
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

const std::vector<std::string>& BuiltInSongs::ids() {
  // Must match the records of assets/catalogue/song_data.json, in the same order.
  static const std::vector<std::string> list = {"tutorial",        "sunrise_drive", "paper_lanterns", "neon_tide",
                                                "harbor_lights",   "clockwork_heart", "midnight_market"};
  return list;
}

const std::vector<std::string>& BuiltInSongs::defaultUnlockIds() {
  static const std::vector<std::string> list = {"tutorial"};
  return list;
}

bool BuiltInSongs::isDefaultUnlocked(std::string_view id) {
  const auto& list = defaultUnlockIds();
  return std::any_of(list.begin(), list.end(), [&](const std::string& open) { return equalsIgnoreCase(open, id); });
}
