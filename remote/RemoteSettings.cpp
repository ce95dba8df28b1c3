/*
 * Looks each value up again on every call and keeps no copy; an unset address or an empty list
 * gives an empty string.
 */
#include "remote/RemoteSettings.h"

#include "core/SecretSettings.h"
#include "remote/GSConfig.h"

std::string RemoteSettings::remoteConfigUrl() { return SecretSettings::get(REMOTE_CONFIG_URL, ""); }
std::string RemoteSettings::backendUrl() { return SecretSettings::get(BACKEND_URL, ""); }
std::string RemoteSettings::backendKey() {
  const auto& keys = GSConfig::Shipped().LIST_KEYS;
  // front() on an empty list is undefined, hence the test first.
  return keys.empty() ? std::string() : keys.front();
}
std::string RemoteSettings::backendSecret() {
  const auto& secrets = GSConfig::Shipped().LIST_SECRETS;
  return secrets.empty() ? std::string() : secrets.front();
}
