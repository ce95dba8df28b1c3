#pragma once
// GSRestAPI: the backend's REST client. It posts a JSON text to the backend's callback address
// and hands the answer text, or a failure, to the caller on a later frame.
//
// The address is the backend setting with "{key}" and "{stage}" replaced, then "/callback/" +
// key + "/" + credential + "/" + secret. It holds the secret, so it is never logged: failures are
// logged as the "backend" request. Only a 2xx answer reaches the success action; a transport
// failure, a time-out or any other status is one warning "Error While Sending: ..." and the fail
// action. Each request has a time limit and an answer-size cap. Exactly one of the two actions
// runs for each request (either may be empty). The component survives scene loads; the one
// created last is the client. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"

enum class Stage { LIVE = 0, PREVIEW = 1 };

class GSRestAPI : public engine::Component {
 public:
  using SuccessCallback = std::function<void(const std::string& answer)>;
  using FailCallback = std::function<void()>;

  /* SETTINGS (filled from RemoteSettings at creation) */
  Stage stage = Stage::LIVE;
  std::string api_key;  ///< 12 letters and digits
  std::string credential = "SS";
  std::string credential_secret;  ///< 32 letters and digits; never logged

  // The client created last, or nullptr when none lives.
  static GSRestAPI* Instance() { return instance.get(); }
  // Makes a new scene object carrying a client, which becomes Instance().
  static GSRestAPI* Create();

  // Sends `json` to CallbackUrl() and returns at once; one of the actions runs on a later frame.
  // Despite its name it sends a POST: the backend's callbacks take their question as the body.
  // Returns the web request's id (for its progress, or to cancel it: then neither action runs),
  // 0 when nothing was sent.
  std::uint64_t GetRequest(const std::string& json, SuccessCallback successCallback, FailCallback failCallback);
  // The full callback address, secret included; "" when no backend address is set.
  std::string CallbackUrl() const;
  // The backend's address with "{key}" and "{stage}" replaced and no trailing "/"; "" when none
  // is set. The backend's other routes (the song files) lie under it.
  std::string BaseUrl() const;
  // "LIVE" or "PREVIEW".
  static const char* StageName(Stage stage);

 protected:
  void on_create() override;

 private:
  static inline engine::Handle<GSRestAPI> instance;
};
