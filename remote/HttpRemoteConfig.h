#pragma once
// HttpRemoteConfig: the remote-configuration service over our own protocol: one GET of a JSON
// object of texts (server/PROTOCOL.md). It becomes ready after the first good answer: a 2xx
// whose body is such an object. A failure, a time-out, another status or a malformed body is one
// logged error and leaves it not ready, so the game goes on with its stored values.
// Main thread only; the answer arrives through the engine's web client on a later frame.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/remote_config.h"

class HttpRemoteConfig : public engine::RemoteConfigService {
 public:
  // `url` is never logged; "" makes a service that never asks and never becomes ready.
  explicit HttpRemoteConfig(std::string url);

  // Sends the one request (once; later calls do nothing). Needs a running engine.
  void start();
  // True once an answer, good or bad, has arrived (or there was nothing to ask).
  bool finished() const { return state_->finished; }

  bool is_ready() const override { return state_->ready; }
  std::string get_value(std::string_view key, std::string_view def) const override;

  // The values of a good answer's text; false (logged) when it is not a JSON object of texts.
  static bool parseAnswer(std::string_view body, std::map<std::string, std::string, std::less<>>* values);

 private:
  struct State {
    bool started = false;
    bool finished = false;
    bool ready = false;
    std::map<std::string, std::string, std::less<>> values;
  };
  std::string url_;
  std::shared_ptr<State> state_ = std::make_shared<State>();  // shared with the answer's callback
};
