#include "remote/HttpRemoteConfig.h"

#include "core/SafeJson.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "remote/RemoteSettings.h"

namespace {
constexpr const char* TAG = "RemoteConfig";
constexpr JsonLimits CONFIG_LIMITS{RemoteSettings::CONFIG_MAX_BYTES, 4};
}  // namespace

HttpRemoteConfig::HttpRemoteConfig(std::string url) : url_(std::move(url)) {}

bool HttpRemoteConfig::parseAnswer(std::string_view body, std::map<std::string, std::string, std::less<>>* values) {
  const auto json = parseLimitedJson(body, TAG, "the remote configuration answer", CONFIG_LIMITS);
  if (!json) return false;
  if (!json->is_object()) {
    engine::log_error(TAG, "the remote configuration answer is not a JSON object; nothing is applied");
    return false;
  }
  for (const auto& [key, value] : json->items())
    if (!value.is_string()) {
      engine::log_error(TAG, "the remote configuration value of " + engine::quote_for_log(key) +
                                 " is not a text; nothing is applied");
      return false;
    }
  values->clear();
  for (const auto& [key, value] : json->items()) (*values)[key] = value.get<std::string>();
  return true;
}

void HttpRemoteConfig::start() {
  if (state_->started) return;
  state_->started = true;
  if (url_.empty()) {
    state_->finished = true;
    engine::log_info(TAG, "no remote configuration address is set; the stored values stay in use");
    return;
  }
  engine::Engine* engine = engine::Engine::current();
  if (!engine) {
    state_->finished = true;
    engine::log_error(TAG, "the remote configuration cannot be asked for while no engine runs");
    return;
  }
  engine::WebRequest request{.url = url_,
                             .timeout_seconds = RemoteSettings::CONFIG_TIMEOUT_SECONDS,
                             .max_body_bytes = RemoteSettings::CONFIG_MAX_BYTES,
                             .log_name = "remote configuration"};
  std::weak_ptr<State> weak = state_;
  engine->web().get(request, [weak](const engine::WebResponse& response) {
    const std::shared_ptr<State> state = weak.lock();
    if (!state) return;
    state->finished = true;
    // A transport failure is already logged by the web client.
    if (response.error != engine::WebError::NONE) return;
    if (!response.ok()) {
      engine::log_error(TAG, "the remote configuration answered with status " + std::to_string(response.status) +
                                 "; the stored values stay in use");
      return;
    }
    if (!parseAnswer(response.body, &state->values)) return;
    state->ready = true;
    engine::log_info(TAG, "the remote configuration delivered " + std::to_string(state->values.size()) + " values");
  });
}

std::string HttpRemoteConfig::get_value(std::string_view key, std::string_view def) const {
  if (!state_->ready) return std::string(def);
  const auto it = state_->values.find(key);
  return it == state_->values.end() ? std::string(def) : it->second;
}
