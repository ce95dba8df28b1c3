#include "core/SecretSettings.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "core/SafeJson.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace {
constexpr const char* TAG = "settings";
// A secrets file is a handful of short texts; anything larger is not one.
constexpr JsonLimits SECRETS_LIMITS{64u * 1024u, 4};

std::map<std::string, std::string, std::less<>>& overrides() {
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}
}  // namespace

void SecretSettings::set(std::string_view name, std::string value) {
  if (value.empty()) overrides().erase(std::string(name));
  else overrides()[std::string(name)] = std::move(value);
}

std::string SecretSettings::environmentName(std::string_view name) {
  std::string env = "TAPFALL_";
  for (const char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return env;
}

std::string SecretSettings::get(std::string_view name, std::string_view builtIn) {
  if (const auto it = overrides().find(name); it != overrides().end()) return it->second;
  if (const char* fromEnv = std::getenv(environmentName(name).c_str()); fromEnv != nullptr && *fromEnv != '\0') {
    return fromEnv;
  }
  const auto text = engine::files().read_text(SECRETS_FILE);
  if (text) {
    // The parse error names the file, never its content.
    const auto json = parseLimitedJson(*text, TAG, SECRETS_FILE, SECRETS_LIMITS);
    if (json && !json->is_object()) engine::log_error(TAG, std::string(SECRETS_FILE) + ": not a JSON object; ignored");
    if (json && json->is_object()) {
      const auto it = json->find(std::string(name));
      if (it != json->end() && it->is_string()) return it->get<std::string>();
      if (it != json->end()) {
        engine::log_error(TAG, std::string(SECRETS_FILE) + ": \"" + std::string(name) + "\" is not a text; ignored");
      }
    }
  }
  return std::string(builtIn);
}
