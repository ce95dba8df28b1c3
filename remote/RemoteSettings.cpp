#include "remote/RemoteSettings.h"

#include "core/GameConstants.h"
#include "core/SecretSettings.h"

std::string RemoteSettings::remoteConfigUrl() { return SecretSettings::get(REMOTE_CONFIG_URL, ""); }
std::string RemoteSettings::backendUrl() { return SecretSettings::get(BACKEND_URL, ""); }
std::string RemoteSettings::backendKey() {
  const auto& keys = GameConstants::APP_IDENTIFIERS();
  return keys.empty() ? std::string() : keys.front();
}
std::string RemoteSettings::backendSecret() {
  const auto& secrets = GameConstants::APP_KEYS();
  return secrets.empty() ? std::string() : secrets.front();
}
