/*
 * Matches names and turns numbers into display text; list matching ignores ASCII case, while
 * parameter matching is exact.
 */
#include "characters/CommonUtils.h"

#include "core/StringUtils.h"
#include "engine/anim/animator.h"

namespace {

// Bytes outside A to Z pass through unchanged, so accented UTF-8 letters must match byte for byte.
std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

bool CommonUtils::ContainsIgnoreCase(const std::vector<std::string>& list, std::string_view value) {
  const std::string wanted = ToLowerAscii(value);
  for (const std::string& entry : list)
    if (ToLowerAscii(entry) == wanted) return true;
  return false;
}

bool CommonUtils::HasParameter(std::string_view name, const engine::Animator* animator) {
  if (!animator) return false;
  for (const engine::AnimatorParameter& p : animator->parameters())
    if (p.name == name) return true;
  return false;
}

std::string CommonUtils::FormatDuration(int seconds) {
  // Truncating division throughout, so a negative count leaves only the remainder.
  const int days = seconds / 86400;
  // Whole days are taken out of the hours and minutes. For 90061: 25 - 24 = 1 hour, (90061 - 3600)
  // / 60 - 1440 = 1 minute, and 1 second remains, after 1 day.
  const int hours = seconds / 3600 - 24 * days;
  const int minutes = (seconds - 3600 * hours) / 60 - 1440 * days;
  const int rest = seconds - 86400 * days - 3600 * hours - 60 * minutes;
  std::string text;
  if (seconds >= 86400) text += std::to_string(days) + "d ";
  if (hours >= 1) text += std::to_string(hours) + "h ";
  if (minutes >= 1) text += std::to_string(minutes) + "m ";
  text += std::to_string(rest) + "sec";
  return text;
}

std::string CommonUtils::FormatNumber(double value) { return StringUtils::getNumberDot(value); }
