/*
 * Counts frame time while checks are on, starts a request when the interval is over, and turns the
 * answer into a failure count and a connected flag. Periodic and one-off checks share the same
 * request step, but only periodic ones change that state. ping_ is nonzero from the start of a
 * periodic check until its answer, and on_destroy uses it to cancel.
 */
#include "remote/NetworkConnectionStatus.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "remote/RemoteSettings.h"

namespace {
constexpr const char* TAG = "NetworkConnectionStatus";
}

void NetworkConnectionStatus::on_start() { ins = engine::Handle<NetworkConnectionStatus>(this); }

void NetworkConnectionStatus::on_destroy() {
  if (ping_ != 0)
    if (engine::Engine* engine = engine::Engine::current()) engine->web().cancel(ping_);
  ping_ = 0;
}

void NetworkConnectionStatus::on_update() {
  if (!isActive) return;
  engine::Engine* engine = engine::Engine::current();
  if (!engine) return;
  currentTime += engine->clock().delta_time();
  if (currentTime > checkNetworkTime) {
    // Reset even when a check is still waiting, so a skipped one comes a full interval later.
    currentTime = 0;
    if (ping_ == 0) ping();
  }
}

engine::RequestId NetworkConnectionStatus::request(std::function<void(bool)> done) {
  engine::Engine* engine = engine::Engine::current();
  if (!engine || checkNetworkURL.empty()) {
    // Posting keeps the callback off the caller's stack; without an engine there is no queue, so
    // it runs at once.
    if (engine) engine->main_queue().post([done = std::move(done)] { done(false); });
    else done(false);
    return 0;
  }
  engine::WebRequest r{.url = checkNetworkURL,
                       .timeout_seconds = RemoteSettings::PING_TIMEOUT_SECONDS,
                       .max_body_bytes = RemoteSettings::PING_MAX_BYTES,
                       .log_name = "network check"};
  return engine->web().get(r, [done = std::move(done)](const engine::WebResponse& response) { done(response.ok()); });
}

void NetworkConnectionStatus::ping() {
  const engine::Handle<NetworkConnectionStatus> self(this);
  // A ping that fails before it is sent still counts once, on a later frame.
  ping_ = static_cast<engine::RequestId>(-1);
  const engine::RequestId id = request([self](bool ok) {
    NetworkConnectionStatus* status = self.get();
    if (!status) return;
    status->ping_ = 0;
    status->numberError = ok ? 0 : status->numberError + 1;
    // With a limit of 3, failures 1 and 2 leave the flag true and the third clears it; one success
    // resets the count.
    if (status->numberError < status->checkNetworkCount) {
      status->isConnected = true;
    } else {
      status->isConnected = false;
      engine::log_warning(TAG,
                          "CHECKED NETWORK ERROR :: PING URL " + engine::loggable_address(status->checkNetworkURL));
    }
  });
  // An id of 0 leaves the placeholder until the queued failure clears it. If ping_ is already 0
  // the callback has run, and storing the id would block later checks.
  if (id != 0 && ping_ != 0) ping_ = id;
}

void NetworkConnectionStatus::checkNetwork(std::function<void(bool)> callback) {
  request([callback = std::move(callback)](bool ok) {
    if (callback) callback(ok);
  });
}
