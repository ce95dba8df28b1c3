/*
 * Holds two fixed id lists, each built on first use and then handed out by reference, and answers
 * the open-from-the-start question by searching the second.
 */
#include "core/BuiltInSongs.h"

#include <algorithm>
#include <cctype>

namespace {
// Sizes are compared first because this form of std::equal would read past a shorter b.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

const std::vector<std::string>& BuiltInSongs::ids() {
  // Taken from the catalogue asset when the build is configured.
  static const std::vector<std::string> list = {
#include "BuiltInSongIds.inc"
  };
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
