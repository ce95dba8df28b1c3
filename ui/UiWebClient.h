#pragma once
// UiWebClient: the web client the user-interface framework fetches pictures with, one for the
// run, made on first use and kept across scene loads. Main thread only.
#include <memory>

#include "core/Singleton.h"
#include "engine/net/web_client.h"

class UiWebClient : public Singleton<UiWebClient> {
 public:
  // The client, or nullptr when no engine runs (or the service has gone at shutdown).
  static engine::WebClient* Client();

 protected:
  void on_create() override;
  void on_destroy() override;

 private:
  std::unique_ptr<engine::WebClient> client_;
};
