#include "engine/net/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "net";
// file:// serves our own packaged files; a server must never be able to send us there.
constexpr const char* ALLOWED_PROTOCOLS = "http,https,file";
constexpr const char* ALLOWED_REDIRECT_PROTOCOLS = "http,https";
constexpr long MAX_REDIRECTS = 10;
// The worker sleeps at most this long when idle; submissions and shutdown wake it at once.
constexpr int IDLE_POLL_MS = 1000;

bool curl_ready() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

bool equals_no_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A line break in a header would let the caller's data write headers (or a body) of its own.
bool header_acceptable(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == ':' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0') return false;
  for (char c : value)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The scheme of an address in lower case, "" when it has none.
std::string scheme_of(std::string_view url) {
  const std::size_t end = url.find("://");
  if (end == std::string_view::npos || end == 0) return "";
  for (char c : url.substr(0, end))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
          c == '.'))
      return "";
  return lower_ascii(url.substr(0, end));
}

std::string trim(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r' || s[end - 1] == '\n')) --end;
  return std::string(s.substr(begin, end - begin));
}

// What curl's code means for us. `spoke_http` is whether any status line arrived: curl reports both
// a redirect to a scheme we refuse and an answer that is not HTTP at all (garbage, HTTP/0.9) as an
// unsupported protocol, and only the first is the address's fault.
WebError classify(CURLcode code, bool body_too_large, bool plain_http_refused, bool spoke_http) {
  if (body_too_large) return WebError::BODY_TOO_LARGE;
  if (plain_http_refused) return WebError::BAD_ADDRESS;
  switch (code) {
    case CURLE_OK:
      return WebError::NONE;
    case CURLE_URL_MALFORMAT:
      return WebError::BAD_ADDRESS;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return spoke_http ? WebError::BAD_ADDRESS : WebError::TRANSFER;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return WebError::CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return WebError::TIMEOUT;
    case CURLE_FILESIZE_EXCEEDED:
      return WebError::BODY_TOO_LARGE;
    case CURLE_FILE_COULDNT_READ_FILE:
      return WebError::FILE_UNREADABLE;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
      return WebError::TLS;
    default:
      return WebError::TRANSFER;
  }
}

// Written by the worker as the answer comes in, read by the main thread at any time.
struct ProgressCounters {
  std::atomic<std::size_t> received{0};
  std::atomic<std::size_t> announced{0};
};

struct Pending {
  WebCallback on_done;
  std::shared_ptr<ProgressCounters> counters;
};
using CallbackMap = std::unordered_map<RequestId, Pending>;

// Runs on the main thread inside drain(). A missing entry means the request was cancelled or
// the client is gone, and then nothing may run.
void deliver(const std::weak_ptr<CallbackMap>& weak, const std::shared_ptr<WebResponse>& response,
             const std::string& log_name) {
  std::shared_ptr<CallbackMap> callbacks = weak.lock();
  if (!callbacks) return;
  auto it = callbacks->find(response->id);
  if (it == callbacks->end()) return;
  // Taken out before the call: the callback may start, cancel or even destroy the client.
  WebCallback on_done = std::move(it->second.on_done);
  callbacks->erase(it);
  if (response->error != WebError::NONE)
    log_error(TAG, "request " + (log_name.empty() ? loggable_address(response->url) : log_name) + " failed (" +
                       web_error_name(response->error) + "): " + response->error_text);
  if (on_done) on_done(*response);
}

}  // namespace

const char* web_error_name(WebError error) {
  switch (error) {
    case WebError::NONE:
      return "NONE";
    case WebError::BAD_ADDRESS:
      return "BAD_ADDRESS";
    case WebError::BAD_REQUEST:
      return "BAD_REQUEST";
    case WebError::CONNECT:
      return "CONNECT";
    case WebError::TIMEOUT:
      return "TIMEOUT";
    case WebError::TLS:
      return "TLS";
    case WebError::BODY_TOO_LARGE:
      return "BODY_TOO_LARGE";
    case WebError::FILE_UNREADABLE:
      return "FILE_UNREADABLE";
    case WebError::TRANSFER:
      return "TRANSFER";
    case WebError::BAD_PICTURE:
      return "BAD_PICTURE";
  }
  return "?";
}

bool is_loopback_ip(std::string_view ip) {
  if (ip.starts_with("127.")) return true;
  if (ip == "::1") return true;
  return lower_ascii(ip).starts_with("::ffff:127.");
}

std::string loggable_address(std::string_view url) {
  const std::size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return "(address without a scheme)";
  const std::size_t host_start = scheme_end + 3;
  std::size_t host_end = url.find_first_of("/?#", host_start);
  if (host_end == std::string_view::npos) host_end = url.size();
  std::string_view authority = url.substr(host_start, host_end - host_start);
  // A user name and password sit before the last "@" of the authority.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string out(url.substr(0, host_start));
  out += authority;
  // A file:// address has no host; its path is the local file, which is ours to name.
  if (scheme_of(url) == "file") out = std::string(url.substr(0, url.find_first_of("?#")));
  return out;
}

const std::string* WebResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (equals_no_case(key, name)) return &value;
  return nullptr;
}

/* WORKER */

namespace {

// One transfer, owned by the worker from submission to completion.
struct Transfer {
  WebRequest request;
  bool is_post = false;
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  bool added_to_multi = false;
  bool body_too_large = false;
  bool plain_http_refused = false;  // a plain-http connection went to a host that is not loopback
  bool spoke_http = false;          // a status line arrived
  char error_buffer[CURL_ERROR_SIZE] = {};
  std::shared_ptr<WebResponse> response = std::make_shared<WebResponse>();
  std::shared_ptr<ProgressCounters> counters = std::make_shared<ProgressCounters>();

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (header_list) curl_slist_free_all(header_list);
  }
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string& body = t->response->body;
  // curl only checks an announced length; a chunked or lying answer is caught here. Refusing
  // (rather than keeping the first max bytes) means no caller ever sees a silently cut body.
  if (n > t->request.max_body_bytes - body.size()) {
    t->body_too_large = true;
    return CURL_WRITEFUNC_ERROR;
  }
  // Grow by doubling, but never past the limit: a body that will be refused must not first make
  // the string reserve twice the limit.
  if (body.size() + n > body.capacity())
    body.reserve(std::min(std::max(body.capacity() * 2, body.size() + n), t->request.max_body_bytes));
  body.append(data, n);
  t->counters->received.store(body.size(), std::memory_order_relaxed);
  return n;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  auto& headers = t->response->headers;
  // A status line starts a new answer (after a redirect or a 100 Continue); keep only the last.
  if (line.starts_with("HTTP/")) {
    t->spoke_http = true;
    headers.clear();
    t->counters->announced.store(0, std::memory_order_relaxed);
    return n;
  }
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    if (equals_no_case(headers.back().first, "Content-Length")) {
      const std::string& value = headers.back().second;
      std::size_t length = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
      if (ec == std::errc() && end == value.data() + value.size())
        t->counters->announced.store(length, std::memory_order_relaxed);
    }
  }
  return n;
}

// Runs once a connection is made, before the request goes out (the first one and each redirect):
// plain http must stay on this machine, wherever a name or a redirect points.
int on_connected(void* user, char* primary_ip, char*, int, int) {
  auto* t = static_cast<Transfer*>(user);
  const char* scheme = nullptr;
  curl_easy_getinfo(t->easy, CURLINFO_SCHEME, &scheme);
  if (scheme && lower_ascii(scheme) == "http" && !is_loopback_ip(primary_ip ? primary_ip : "")) {
    t->plain_http_refused = true;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

}  // namespace

struct WebClient::Impl {
  MainQueue& queue;
  // Main thread only. Shared so results already in the queue can tell that the client is gone.
  std::shared_ptr<CallbackMap> callbacks = std::make_shared<CallbackMap>();
  RequestId next_id = 1;

  CURLM* multi = nullptr;  // owned; created before the worker starts, cleaned up after it joins
  std::thread worker;

  // Handover from the main thread to the worker.
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> submitted;
  std::vector<RequestId> cancelled;
  bool stopping = false;
  // Requests handed to the worker whose result is not posted yet (and not dropped).
  std::size_t unposted = 0;
  std::condition_variable all_posted;

  // Worker thread only.
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> active;

  explicit Impl(MainQueue& q) : queue(q) {}

  // From any thread: the result goes through the queue, so it never runs inside the caller.
  void post_result(std::shared_ptr<WebResponse> response, std::string log_name) {
    std::weak_ptr<CallbackMap> weak = callbacks;
    queue.post(
        [weak, response = std::move(response), log_name = std::move(log_name)] { deliver(weak, response, log_name); });
  }

  void wake() {
    if (multi) curl_multi_wakeup(multi);
  }
  // Worker thread: one request handed over is finished with (posted or dropped).
  void finished_one() {
    std::lock_guard lock(mutex);
    if (unposted > 0 && --unposted == 0) all_posted.notify_all();
  }

  void run();
  void begin(std::unique_ptr<Transfer> t);
  bool configure(Transfer& t);
  void complete(Transfer& t, CURLcode code);
  void drop(RequestId id);
};

bool WebClient::Impl::configure(Transfer& t) {
  CURL* e = t.easy;
  const WebRequest& r = t.request;
  bool ok = true;
  auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };

  set(curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()));
  set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error_buffer));
  // Signals cannot be used for timeouts on a worker thread.
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS));
  set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_REDIRECT_PROTOCOLS));
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
  set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS));
  // Peers are always verified; there is deliberately no way to turn this off.
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
  set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header));
  set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
  set(curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, on_connected));
  set(curl_easy_setopt(e, CURLOPT_PREREQDATA, &t));
  // Refuses an announced over-long answer before any of it is read; on_body catches the rest.
  const auto max_off = static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max());
  if (static_cast<std::uint64_t>(r.max_body_bytes) < max_off)
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.max_body_bytes)));
  if (std::isfinite(r.timeout_seconds) && r.timeout_seconds > 0) {
    const double ms = std::min(std::ceil(r.timeout_seconds * 1000.0), static_cast<double>(LONG_MAX));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, ms))));
  }

  bool has_expect = false;
  for (const auto& [name, value] : r.headers) {
    if (equals_no_case(name, "Expect")) has_expect = true;
    // "Name:" would tell curl to drop the header; "Name;" is its way to send one with no value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* grown = curl_slist_append(t.header_list, line.c_str());
    if (!grown) return false;
    t.header_list = grown;
  }
  if (t.is_post) {
    // Without this curl waits for a 100 Continue before sending larger bodies.
    if (!has_expect) {
      curl_slist* grown = curl_slist_append(t.header_list, "Expect:");
      if (!grown) return false;
      t.header_list = grown;
    }
    set(curl_easy_setopt(e, CURLOPT_POST, 1L));
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size())));
    // The transfer owns request.body until it completes, so curl may read it in place.
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data()));
  }
  if (t.header_list) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.header_list));
  return ok;
}

void WebClient::Impl::begin(std::unique_ptr<Transfer> t) {
  t->easy = curl_easy_init();
  if (!t->easy || !configure(*t)) {
    // An option this curl refuses (for instance the protocol limits) must not run unprotected.
    WebResponse& r = *t->response;
    r.done = true;
    r.error = WebError::TRANSFER;
    r.error_text = "could not set up the request";
    post_result(t->response, t->request.log_name);
    finished_one();
    return;
  }
  if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
    WebResponse& r = *t->response;
    r.done = true;
    r.error = WebError::TRANSFER;
    r.error_text = "could not start the request";
    post_result(t->response, t->request.log_name);
    finished_one();
    return;
  }
  t->added_to_multi = true;
  const RequestId id = t->response->id;
  active.emplace(id, std::move(t));
}

void WebClient::Impl::complete(Transfer& t, CURLcode code) {
  WebResponse& r = *t.response;
  r.done = true;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.error = classify(code, t.body_too_large, t.plain_http_refused, t.spoke_http);
  if (r.error != WebError::NONE) {
    if (r.error == WebError::BODY_TOO_LARGE)
      r.error_text = "body too large (over " + std::to_string(t.request.max_body_bytes) + " bytes)";
    else if (t.plain_http_refused) r.error_text = "plain http is allowed only to this machine (loopback); use https";
    else if (code == CURLE_UNSUPPORTED_PROTOCOL && !t.spoke_http) r.error_text = "the answer is not HTTP";
    else r.error_text = t.error_buffer[0] ? t.error_buffer : curl_easy_strerror(code);
    // A transport failure has no status, and a partial body is no body.
    r.status = 0;
    r.body.clear();
    r.headers.clear();
    return;
  }
  r.status = status;
  if (t.request.decode_picture && r.ok()) {
    std::string why;
    r.picture = decode_rgba_image(r.bytes(), &why);
    if (!r.picture) {
      r.error = WebError::BAD_PICTURE;
      r.error_text = "picture could not be decoded: " + why;
    }
  }
}

void WebClient::Impl::drop(RequestId id) {
  auto it = active.find(id);
  if (it == active.end()) return;
  curl_multi_remove_handle(multi, it->second->easy);
  active.erase(it);
  finished_one();
}

void WebClient::Impl::run() {
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<RequestId> cancels;
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
      incoming.swap(submitted);
      cancels.swap(cancelled);
    }
    // Start before cancelling: a request may be cancelled in the same batch that brought it.
    for (auto& t : incoming) begin(std::move(t));
    for (RequestId id : cancels) drop(id);

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Read everything from msg before removing the handle: removal invalidates it.
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      Transfer* t = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (!t) continue;
      complete(*t, code);
      // Posted before drop() counts it finished, so a waiter never wakes before the result is queued.
      post_result(t->response, t->request.log_name);
      drop(t->response->id);
    }
    curl_multi_poll(multi, nullptr, 0, IDLE_POLL_MS, nullptr);
  }
  // Shutting down: whatever is still running is abandoned without a result.
  for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
  active.clear();
  {
    std::lock_guard lock(mutex);
    unposted = 0;
  }
  all_posted.notify_all();
  end_decoding_thread();
}

/* CLIENT */

WebClient::WebClient(MainQueue& queue) : impl_(std::make_unique<Impl>(queue)) {
  if (!curl_ready()) {
    log_error(TAG, "curl could not be initialised; every request will fail");
    return;
  }
  impl_->multi = curl_multi_init();
  if (!impl_->multi) {
    log_error(TAG, "curl multi handle could not be created; every request will fail");
    return;
  }
  impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

WebClient::~WebClient() {
  // Forget the callbacks first: results already queued find nothing to call.
  impl_->callbacks->clear();
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake();
  if (impl_->worker.joinable()) impl_->worker.join();
  impl_->submitted.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

RequestId WebClient::get(const WebRequest& request, WebCallback on_done) {
  return start(request, false, std::move(on_done));
}

RequestId WebClient::post(const WebRequest& request, WebCallback on_done) {
  return start(request, true, std::move(on_done));
}

RequestId WebClient::start(const WebRequest& request, bool is_post, WebCallback on_done) {
  const RequestId id = impl_->next_id++;
  auto t = std::make_unique<Transfer>();
  impl_->callbacks->emplace(id, Pending{std::move(on_done), t->counters});

  t->request = request;
  t->is_post = is_post;
  if (!is_post) t->request.body.clear();
  t->response->id = id;
  t->response->url = request.url;

  // Failures found here still arrive through the queue, like every other result.
  auto fail_now = [&](WebError error, std::string text) {
    t->response->done = true;
    t->response->error = error;
    t->response->error_text = std::move(text);
    impl_->post_result(t->response, t->request.log_name);
    return id;
  };
  const std::string scheme = scheme_of(request.url);
  if (scheme != "http" && scheme != "https" && scheme != "file")
    return fail_now(WebError::BAD_ADDRESS, "only http, https and file addresses are allowed");
  for (const auto& [name, value] : request.headers)
    if (!header_acceptable(name, value))
      return fail_now(WebError::BAD_REQUEST,
                      "a header was refused: empty name, or a line break or ':' where none may be");
  if (!impl_->worker.joinable())
    return fail_now(WebError::TRANSFER, "web requests are unavailable (curl failed to start)");

  {
    std::lock_guard lock(impl_->mutex);
    impl_->submitted.push_back(std::move(t));
    ++impl_->unposted;
  }
  impl_->wake();
  return id;
}

void WebClient::cancel(RequestId id) {
  if (impl_->callbacks->erase(id) == 0) return;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->cancelled.push_back(id);
  }
  impl_->wake();
}

std::size_t WebClient::in_flight() const { return impl_->callbacks->size(); }

bool WebClient::wait_for_results(double max_seconds) {
  std::unique_lock lock(impl_->mutex);
  return impl_->all_posted.wait_for(lock, std::chrono::duration<double>(std::max(0.0, max_seconds)),
                                    [this] { return impl_->unposted == 0; });
}

std::optional<WebProgress> WebClient::progress(RequestId id) const {
  const auto it = impl_->callbacks->find(id);
  if (it == impl_->callbacks->end()) return std::nullopt;
  const ProgressCounters& c = *it->second.counters;
  return WebProgress{c.received.load(std::memory_order_relaxed), c.announced.load(std::memory_order_relaxed)};
}

/* WAITING */

bool drain_until(MainQueue& queue, const std::function<bool()>& done, double timeout_seconds) {
  using clock = std::chrono::steady_clock;
  constexpr auto STEP = std::chrono::milliseconds(2);
  const double seconds = std::isfinite(timeout_seconds) ? std::clamp(timeout_seconds, 0.0, 600.0) : 0.0;
  const auto deadline =
      clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
  // Both a deadline and an iteration cap, so a stalled clock cannot make this spin for ever.
  const long max_steps = static_cast<long>(seconds / 0.002) + 1;
  for (long step = 0; step <= max_steps; ++step) {
    queue.drain();
    if (done()) return true;
    if (clock::now() >= deadline) break;
    std::this_thread::sleep_for(STEP);
  }
  queue.drain();
  return done();
}

}  // namespace engine
