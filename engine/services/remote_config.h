#pragma once
// RemoteConfigService: settings delivered by a remote service some time after start-up.
// Main thread only; polled, never calling back.
#include <string>
#include <string_view>

namespace engine {

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  // True once the service has delivered its values; may stay false for the whole run.
  virtual bool is_ready() const = 0;
  // The delivered text of `key`, or `def` when not ready or the key was not delivered.
  virtual std::string get_value(std::string_view key, std::string_view def) const = 0;
};

// The desktop stand-in: no service, never ready, so the game keeps its stored values.
class LocalRemoteConfig : public RemoteConfigService {
 public:
  bool is_ready() const override { return false; }
  std::string get_value(std::string_view, std::string_view def) const override { return std::string(def); }
};

}  // namespace engine
