#pragma once
// NetworkConnectionStatus: a verdict on whether the network can be reached, kept by requesting
// `checkNetworkURL` every `checkNetworkTime` seconds (while periodic checks are switched on) and
// counting consecutive failures. A check fails on a transport error, a time-out, a status other
// than 2xx, or when no address is set. At most one periodic check is in flight: one that is due
// while the last is unanswered waits for the next interval. Main thread only.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/net/web_client.h"
#include "engine/scene/component.h"

class NetworkConnectionStatus : public engine::Component {
 public:
  static inline engine::Handle<NetworkConnectionStatus> ins;  ///< weak: the one that started last
  static inline bool isActive = false;                        ///< periodic checks are on (every instance)

  bool isConnected = true;
  std::string checkNetworkURL;  ///< the address every check requests (http only to loopback)
  float currentTime = 0;        ///< seconds since the last periodic check
  float checkNetworkTime = 5;   ///< seconds between periodic checks
  int numberError = 0;          ///< consecutive failed periodic checks
  int checkNetworkCount = 3;    ///< failures at which the network counts as lost

  static void setActive(bool active) { isActive = active; }
  // One check apart from the periodic ones; `callback` gets true when the address answered 2xx,
  // on a later frame. It changes neither numberError nor isConnected.
  void checkNetwork(std::function<void(bool)> callback);
  // True while a periodic check waits for its answer.
  bool pingInFlight() const { return ping_ != 0; }

 protected:
  void on_start() override;
  void on_update() override;
  void on_destroy() override;

 private:
  void ping();
  // Requests the address; `done` gets whether it answered 2xx. Returns the request id (0: none sent).
  engine::RequestId request(std::function<void(bool)> done);

  engine::RequestId ping_ = 0;
};
