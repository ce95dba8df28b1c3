#pragma once
// CommonUtils: small stateless helpers shared by the stored state, the characters, the
// countdown and the number labels.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
}

class CommonUtils {
 public:
  // Whether an entry equals `value` once both are lower-cased (ASCII letters); false for an empty list.
  static bool ContainsIgnoreCase(const std::vector<std::string>& list, std::string_view value);
  // Whether the animator declares a parameter (any kind) named exactly `name`; false without one.
  static bool HasParameter(std::string_view name, const engine::Animator* animator);
  // "1d 1h 1m 1sec": days, hours and minutes only when present, the seconds always; -5 gives "-5sec".
  static std::string FormatDuration(int seconds);
  // The same; the name the countdown timer calls it by.
  static std::string formatDuration(int seconds) { return FormatDuration(seconds); }
  // Rounded and grouped by three with the locale's separator: 1234567 -> "1,234,567", 999.6 -> "1,000".
  static std::string FormatNumber(double value);
};
