#pragma once
// RemoteSettings: where the remote services are and how long and how much the game waits for
// them. Addresses come from SecretSettings (a command-line flag, the environment, or the data
// folder's secrets file); the key and the secret are the game's application identifier and key.
// None of these values is ever logged. Main thread only.
#include <cstddef>
#include <string>

class RemoteSettings {
 public:
  /* SETTING NAMES (SecretSettings) */
  static constexpr const char* REMOTE_CONFIG_URL = "remote_config_url";
  static constexpr const char* BACKEND_URL = "backend_url";

  /* VALUES */
  // The remote configuration's address; "" when none is set (the game then keeps stored values).
  static std::string remoteConfigUrl();
  // The backend's base address, which may hold "{key}" and "{stage}"; "" when none is set.
  static std::string backendUrl();
  // The application key (12 letters and digits) and the credential secret (32) of the backend:
  // the first entries of the shipped GSConfig.
  static std::string backendKey();
  static std::string backendSecret();

  /* LIMITS (time limits are variables only so that tests can shorten them) */
  static inline double CONFIG_TIMEOUT_SECONDS = 10;
  static inline double BACKEND_TIMEOUT_SECONDS = 15;
  static inline double DOWNLOAD_TIMEOUT_SECONDS = 15;
  static inline double PING_TIMEOUT_SECONDS = 5;
  static constexpr std::size_t CONFIG_MAX_BYTES = 256u * 1024u;
  static constexpr std::size_t BACKEND_MAX_BYTES = 16u << 20;
  static constexpr std::size_t PICTURE_MAX_BYTES = 8u << 20;
  static constexpr std::size_t PING_MAX_BYTES = 64u * 1024u;
};
