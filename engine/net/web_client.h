#pragma once
// WebClient: asynchronous GET and POST over http, https and file:// addresses.
//
// Transfers run on one worker thread; each result is handed to the main thread through the
// MainQueue given at construction, so a callback runs inside a later MainQueue::drain(), never
// inside get()/post() and never in the frame that started the request. Everything except the
// worker itself is main-thread only.
//
// A transport failure (refused connection, timeout, TLS failure, body over the limit) is kept
// apart from the HTTP status: it has `error` set and `status` 0. A 404 or 500 is a completed
// request with that status and `error` NONE. TLS peers are always verified; redirects are
// followed to http and https only. Plain http is allowed only to a loopback address (127.0.0.0/8,
// ::1), checked on every connection, redirects included; anywhere else it is a BAD_ADDRESS.
//
// Failures are logged with the request's `log_name`, or else the address's scheme and host only:
// paths and queries may carry keys, so they never reach the log.
//
// Destroying the client cancels what is outstanding and joins the worker; no callback of it runs
// afterwards, even if its result is already waiting in the queue.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/main_queue.h"
#include "engine/render/rgba_image.h"

namespace engine {

/* REQUESTS AND RESPONSES */

// 0 never names a request.
using RequestId = std::uint64_t;

// Bodies above this are refused unless a request sets its own limit.
inline constexpr std::size_t DEFAULT_MAX_BODY_BYTES = 64u * 1024u * 1024u;

// Every member has an initialiser so `{.url = ..., .timeout_seconds = 2}` may leave any of them out.
struct WebRequest {
  std::string url{};                                           // http://, https:// or file://
  std::vector<std::pair<std::string, std::string>> headers{};  // sent as given; CR or LF in them refuses the request
  std::string body{};                                          // raw bytes; sent by post(), ignored by get()
  double timeout_seconds = 0;                                  // whole transfer; 0 (or less) waits as long as it takes
  std::size_t max_body_bytes = DEFAULT_MAX_BODY_BYTES;         // a longer answer fails with BODY_TOO_LARGE
  bool decode_picture = false;                                 // decode a successful answer into `picture`
  std::string log_name{};  // names the request in log lines; "" logs scheme and host
};

enum class WebError {
  NONE,             // the transfer completed; look at `status`
  BAD_ADDRESS,      // malformed address, a scheme we do not allow (also when redirected to one), or plain
                    // http to a host that is not loopback
  BAD_REQUEST,      // a header name or value we refuse to send (line breaks, empty name, ':' in the name)
  CONNECT,          // host not found or connection refused
  TIMEOUT,          // timeout_seconds passed before the answer was complete
  TLS,              // handshake failed or the peer's certificate did not verify
  BODY_TOO_LARGE,   // the answer was longer than max_body_bytes; nothing of it is kept
  FILE_UNREADABLE,  // a file:// address that does not exist or cannot be read
  TRANSFER,         // any other failure on the way (connection dropped, answer cut short, not HTTP at all, ...)
  BAD_PICTURE,      // the answer arrived (status and body kept) but is not a picture we can decode
};

// Readable name of an error value, for logs and test messages.
const char* web_error_name(WebError error);

struct WebResponse {
  RequestId id = 0;
  std::string url;    // as requested
  bool done = false;  // true in every response handed to a callback
  WebError error = WebError::NONE;
  std::string error_text;  // empty unless error != NONE
  long status = 0;         // HTTP status; 0 for file:// and for transport failures
  std::string body;        // raw bytes of the answer, which is also its text; empty on transport failure
  std::vector<std::pair<std::string, std::string>> headers;  // of the final answer after redirects
  std::optional<RgbaImage> picture;                          // set when decode_picture was asked and the answer decoded

  // True when the transfer completed and the status (if any) is 2xx.
  bool ok() const { return error == WebError::NONE && (status == 0 || (status >= 200 && status < 300)); }
  // The body as bytes; valid while this response lives.
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }
  // First header with this name, compared without case; nullptr when absent. Valid while this response lives.
  const std::string* header(std::string_view name) const;
};

// The address as logs may show it: scheme and host (with port), no user name, path or query.
std::string loggable_address(std::string_view url);
// True for a numeric loopback address: 127.0.0.0/8, ::1, or 127.x mapped into IPv6.
bool is_loopback_ip(std::string_view ip);

// Runs on the main thread during MainQueue::drain(); the response is valid only during the call.
using WebCallback = std::function<void(const WebResponse&)>;

// How far a transfer has come: bytes of the answer's body received so far, and the length the
// answer announced (Content-Length of the final answer), 0 when it announced none.
struct WebProgress {
  std::size_t received = 0;
  std::size_t announced = 0;
};

/* CLIENT */

class WebClient {
 public:
  // `queue` must outlive the client; results are posted to it.
  explicit WebClient(MainQueue& queue);
  // Cancels outstanding requests and joins the worker; none of their callbacks run afterwards.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts a GET; `on_done` runs on a later drain with the result, failures included.
  RequestId get(const WebRequest& request, WebCallback on_done);
  // Starts a POST of request.body; `on_done` runs on a later drain with the result, failures included.
  RequestId post(const WebRequest& request, WebCallback on_done);
  // Drops the request: its callback will not run. Unknown or finished ids are ignored.
  void cancel(RequestId id);
  // How far the request has come, read now (the worker counts while it receives); nullopt once
  // its callback has run or it was cancelled, and for ids never started.
  std::optional<WebProgress> progress(RequestId id) const;
  // Requests started whose callbacks have neither run nor been cancelled.
  std::size_t in_flight() const;
  // Blocks until every request started so far has its result posted to the queue (so the next
  // drain delivers it) or was cancelled, or `max_seconds` of real time have passed; true when
  // none is left on the worker. Headless tests call it before a frame instead of sleeping.
  bool wait_for_results(double max_seconds);

 private:
  struct Impl;
  RequestId start(const WebRequest& request, bool is_post, WebCallback on_done);

  std::unique_ptr<Impl> impl_;  // owns the worker thread and the curl handles
};

/* WAITING (tests and tools without a frame loop) */

// Drains `queue` every couple of milliseconds until `done()` holds or `timeout_seconds` pass.
// Returns done(). The game drains once a frame instead of calling this.
bool drain_until(MainQueue& queue, const std::function<bool()>& done, double timeout_seconds = 5.0);

}  // namespace engine
