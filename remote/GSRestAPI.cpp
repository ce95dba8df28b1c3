#include "remote/GSRestAPI.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "remote/RemoteSettings.h"

namespace {

constexpr const char* TAG = "GSRestAPI";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

const char* GSRestAPI::StageName(Stage stage) { return stage == Stage::PREVIEW ? "PREVIEW" : "LIVE"; }

GSRestAPI* GSRestAPI::Create() {
  engine::Node* holder = engine::create_node("GSRestAPI");
  return holder ? holder->add_component<GSRestAPI>() : nullptr;
}

void GSRestAPI::on_create() {
  node()->keep_across_loads();
  instance = engine::Handle<GSRestAPI>(this);
  api_key = RemoteSettings::backendKey();
  credential_secret = RemoteSettings::backendSecret();
}

std::string GSRestAPI::BaseUrl() const {
  std::string base = RemoteSettings::backendUrl();
  replace_all(base, "{key}", api_key);
  replace_all(base, "{stage}", StageName(stage));
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string GSRestAPI::CallbackUrl() const {
  const std::string base = BaseUrl();
  if (base.empty()) return "";
  return base + "/callback/" + api_key + "/" + credential + "/" + credential_secret;
}

std::uint64_t GSRestAPI::GetRequest(const std::string& json, SuccessCallback successCallback,
                                    FailCallback failCallback) {
  engine::Engine* engine = engine::Engine::current();
  const std::string url = CallbackUrl();
  if (!engine) {
    engine::log_warning(TAG, "Error While Sending: no engine runs");
    if (failCallback) failCallback();
    return 0;
  }
  if (url.empty()) {
    engine::log_warning(TAG, "Error While Sending: no backend address is set");
    // Still on a later frame, as every answer comes.
    engine->main_queue().post([failCallback = std::move(failCallback)] {
      if (failCallback) failCallback();
    });
    return 0;
  }
  engine::WebRequest request{.url = url,
                             .headers = {{"Content-Type", "application/json;charset=utf-8"}},
                             .body = json,
                             .timeout_seconds = RemoteSettings::BACKEND_TIMEOUT_SECONDS,
                             .max_body_bytes = RemoteSettings::BACKEND_MAX_BYTES,
                             .log_name = "backend"};
  return engine->web().post(request, [successCallback = std::move(successCallback),
                                      failCallback = std::move(failCallback)](const engine::WebResponse& response) {
    if (response.error != engine::WebError::NONE) {
      engine::log_warning(TAG, "Error While Sending: " + std::string(engine::web_error_name(response.error)) + ": " +
                                   response.error_text);
    } else if (!response.ok()) {
      engine::log_warning(TAG,
                          "Error While Sending: the backend answered with status " + std::to_string(response.status));
    } else {
      if (successCallback) successCallback(response.body);
      return;
    }
    if (failCallback) failCallback();
  });
}
