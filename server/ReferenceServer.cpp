#include "server/ReferenceServer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr const char* TAG = "server";
constexpr const char* JSON_TYPE = "application/json";
// The answer the game's backend requests read as "no such function".
constexpr const char* NO_FUNCTION = R"({"error":"No have function"})";
// Far above the game's own few headers, far below what would cost the server anything.
constexpr std::size_t MAX_HEADER_BYTES = 32 * 1024;
constexpr std::size_t MAX_HEADER_COUNT = 100;
// An answer must be taken by the client within this, however large.
constexpr auto WRITE_DEADLINE = std::chrono::seconds(10);
// After an answer that ends the connection early, what the client still sends is read and
// dropped for a moment, so the answer is not lost to a reset; no more than this.
constexpr auto DRAIN_DEADLINE = std::chrono::milliseconds(500);
constexpr std::size_t MAX_DRAIN_BYTES = 256 * 1024;
// Song files and pictures kept in memory at once; past it the kept ones are let go.
constexpr std::size_t CACHE_BUDGET_BYTES = std::size_t{128} << 20;

using OrderedJson = nlohmann::ordered_json;
using Text = std::shared_ptr<const std::string>;

/* ANSWERS */

// An answer's bytes kept in a file of the server's own (in memory, never on the served disk), so
// they go from the file to the socket in the kernel, never copied through this process.
class CachedFile {
 public:
  // The file of `bytes`, or null when the system cannot make one (the answer then stays in memory).
  static std::shared_ptr<const CachedFile> of(const std::string& bytes) {
    const int fd = ::memfd_create("tapfall-answer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return nullptr;
    auto file = std::shared_ptr<CachedFile>(new CachedFile(fd, bytes.size()));
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return nullptr;
      written += static_cast<std::size_t>(n);
    }
    // Sealed: what was checked is what is sent, whoever else may hold the file.
    ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return file;
  }
  ~CachedFile() { ::close(fd_); }
  CachedFile(const CachedFile&) = delete;
  CachedFile& operator=(const CachedFile&) = delete;
  int fd() const { return fd_; }
  std::size_t size() const { return size_; }

 private:
  CachedFile(int fd, std::size_t size) : fd_(fd), size_(size) {}
  int fd_;
  std::size_t size_;
};

struct Answer {
  Answer(int status_ = 200, const char* type_ = JSON_TYPE, Text body_ = {},
         std::shared_ptr<const CachedFile> file_ = {})
      : status(status_), type(type_), body(std::move(body_)), file(std::move(file_)) {}
  int status;
  const char* type;
  Text body;
  std::shared_ptr<const CachedFile> file;  ///< when set, the body's bytes (and body is empty)
  std::size_t size() const { return file ? file->size() : body->size(); }
};

Text text_of(std::string s) { return std::make_shared<const std::string>(std::move(s)); }

Answer json_answer(int status, std::string body) { return {status, JSON_TYPE, text_of(std::move(body))}; }

Answer error_answer(int status, const std::string& why) {
  return json_answer(status, OrderedJson{{"error", why}}.dump());
}

const char* picture_type(const std::string& name) {
  auto ends = [&name](const char* suffix) { return name.ends_with(suffix); };
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  return "application/octet-stream";
}

// The song files a game downloads: note files and audio, nothing else from the songs folder.
const char* song_file_type(const std::string& name) {
  if (name.ends_with(".json")) return JSON_TYPE;
  if (name.ends_with(".mp3")) return "audio/mpeg";
  return nullptr;
}

/* THE FOLDER, READ ONCE */

// A file as it was read: its answer, and what stat() said of it then, so a request costs one
// stat() and a look-up unless the file has changed since.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long mtime_s = 0, mtime_ns = 0, ctime_s = 0, ctime_ns = 0;
  bool operator==(const Stamp&) const = default;
};

Stamp stamp_of(const struct stat& st) {
  return {st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
          st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

// What a file's content (nullopt: missing or refused) is turned into, once per version of it.
template <class T>
using Prepare = std::function<T(const std::optional<std::string>&)>;

class FolderCache {
 public:
  explicit FolderCache(const std::string& root) : root_(root) {
    std::error_code ec;
    const auto real = std::filesystem::canonical(root, ec);
    real_root_ = ec ? std::filesystem::absolute(root, ec).lexically_normal().string() : real.string();
    if (!real_root_.ends_with('/')) real_root_ += '/';
  }

  // The prepared form of `rel` (a safe relative path), from memory while the file is unchanged.
  // `kept` files stay in memory whatever the budget: the few the server reads on every call.
  template <class T>
  std::shared_ptr<const T> get(const std::string& rel, const Prepare<T>& prepare, bool kept = false) {
    const std::string path = root_ + "/" + rel;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      forget(rel);
      return std::make_shared<const T>(prepare(std::nullopt));
    }
    const Stamp stamp = stamp_of(st);
    {
      std::lock_guard lock(mutex_);
      const auto it = entries_.find(rel);
      if (it != entries_.end() && it->second.stamp == stamp && it->second.settled)
        return std::static_pointer_cast<const T>(it->second.value);
    }
    const auto content = read_confined(path);
    auto value = std::make_shared<const T>(prepare(content));
    if (!content) {
      forget(rel);
      return value;
    }
    std::lock_guard lock(mutex_);
    auto& entry = entries_[rel];
    if (!entry.kept) budget_used_ -= std::min(budget_used_, entry.bytes);
    entry = Entry{stamp, value, content->size(), kept, settled(st)};
    if (!kept) {
      if (budget_used_ + entry.bytes > CACHE_BUDGET_BYTES) drop_unkept();
      budget_used_ += entry.bytes;
    }
    return value;
  }

 private:
  struct Entry {
    Stamp stamp;
    std::shared_ptr<const void> value;
    std::size_t bytes = 0;
    bool kept = false;
    // A file's times move in steps of a few milliseconds, so one rewritten to the same size just
    // after it was read would keep its stamp: until its last change is a while old, it is read again.
    bool settled = false;
  };

  static bool settled(const struct stat& st) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - st.st_mtim.tv_sec > 2;
  }

  // The file's bytes, only when the path, links and all, resolves to a file inside the folder.
  std::optional<std::string> read_confined(const std::string& path) const {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    if (!std::string_view(resolved).starts_with(real_root_)) {
      engine::log_warning(TAG, "refused a link that leads out of the served folder");
      return std::nullopt;
    }
    return engine::read_file_text(resolved, engine::DEFAULT_READ_CAP);
  }

  void forget(const std::string& rel) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(rel);
    if (it == entries_.end()) return;
    if (!it->second.kept) budget_used_ -= std::min(budget_used_, it->second.bytes);
    entries_.erase(it);
  }

  void drop_unkept() {
    for (auto it = entries_.begin(); it != entries_.end();) it = it->second.kept ? std::next(it) : entries_.erase(it);
    budget_used_ = 0;
  }

  const std::string root_;
  std::string real_root_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  std::size_t budget_used_ = 0;
};

/* REQUESTS */

// "%41" → "A" in a path; nullopt for a broken escape.
std::optional<std::string> decode_path(std::string_view target) {
  const auto query = target.find('?');
  if (query != std::string_view::npos) target = target.substr(0, query);
  std::string out;
  out.reserve(target.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] != '%') {
      out += target[i];
      continue;
    }
    if (i + 2 >= target.size() || !std::isxdigit(static_cast<unsigned char>(target[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(target[i + 2])))
      return std::nullopt;
    out += static_cast<char>(std::stoi(std::string(target.substr(i + 1, 2)), nullptr, 16));
    i += 2;
  }
  return out;
}

// The parts of `path` after `prefix`, split at "/"; empty unless there are exactly `count`
// non-empty ones.
std::vector<std::string> parts_after(const std::string& path, std::string_view prefix, std::size_t count) {
  if (!path.starts_with(prefix)) return {};
  std::vector<std::string> parts;
  std::size_t start = prefix.size();
  for (;;) {
    const auto slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (parts.back().empty() || parts.size() > count) return {};
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts.size() == count ? parts : std::vector<std::string>{};
}

// The route of a request, for the log: never the path itself, which may carry the secret.
std::string route_of(const std::string& path) {
  for (const char* route : {"/callback/", "/pictures/", "/songs/"})
    if (path.starts_with(route)) return std::string(route).substr(1, std::string(route).size() - 2);
  for (const char* route : {"/config", "/ping"})
    if (path == route) return std::string(route).substr(1);
  return "other";
}

}  // namespace

bool equal_in_constant_time(const std::string& a, const std::string& b) {
  // Every byte of the longer text is looked at whatever the content, so the time tells only lengths.
  const std::size_t n = std::max(a.size(), b.size());
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff = static_cast<unsigned char>(diff | (x ^ y));
  }
  return diff == 0;
}

/* THE SERVER */

struct ReferenceServer::Impl {
  Impl(ReferenceServerOptions o, std::atomic<int>& counter)
      : options(std::move(o)), requests(counter), folder(options.root) {
    const int wanted = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    open = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(std::max(1, wanted)));
    for (int i = 0; i < std::max(1, wanted); ++i) {
      contexts.push_back(std::make_unique<asio::io_context>(1));
      keep_running.push_back(asio::make_work_guard(*contexts.back()));
    }
    acceptor.emplace(*contexts.front());
    accept_pause.emplace(*contexts.front());
  }

  // Read and checked at start, so a broken file is told at once, not at the first request.
  void load_all() {
    config();
    banners();
    catalogue();
  }

  std::shared_ptr<const Answer> config() {
    return folder.get<Answer>(
        "config.json",
        [](const std::optional<std::string>& text) {
          if (!text) return error_answer(404, "no remote configuration here");
          const OrderedJson config = OrderedJson::parse(*text, nullptr, false);
          bool texts_only = config.is_object();
          if (texts_only)
            for (const auto& [key, value] : config.items()) texts_only = texts_only && value.is_string();
          if (!texts_only) {
            engine::log_error(TAG, "config.json must be a JSON object whose values are all texts");
            return error_answer(500, "config.json is not an object of texts");
          }
          return json_answer(200, config.dump());
        },
        true);
  }

  // The banners as an array; nullopt when the file is not one.
  std::shared_ptr<const std::optional<OrderedJson>> banners() {
    return folder.get<std::optional<OrderedJson>>(
        "banners.json",
        [](const std::optional<std::string>& text) -> std::optional<OrderedJson> {
          OrderedJson banners = text ? OrderedJson::parse(*text, nullptr, false) : OrderedJson::array();
          if (!banners.is_array()) return std::nullopt;
          return banners;
        },
        true);
  }

  std::shared_ptr<const Answer> catalogue() {
    return folder.get<Answer>(
        "catalogue.json",
        [](const std::optional<std::string>& text) {
          if (!text) return error_answer(404, "no catalogue here");
          if (!OrderedJson::parse(*text, nullptr, false).is_object())
            return error_answer(500, "catalogue.json is not an object");
          // The largest answer, and the one every game asks for at start: sent from a file.
          if (auto file = CachedFile::of(*text)) return Answer{200, JSON_TYPE, text_of(""), std::move(file)};
          return json_answer(200, *text);
        },
        true);
  }

  std::shared_ptr<const Answer> file(const std::string& rel, const char* type, const char* missing) {
    return folder.get<Answer>(rel, [type, missing](const std::optional<std::string>& bytes) {
      if (!bytes) return error_answer(404, missing);
      return Answer{200, type, text_of(*bytes)};
    });
  }

  // True when the callback path names the expected key, credential and secret. All three are
  // compared, in constant time, before anything tells them apart.
  bool let_in(const std::vector<std::string>& parts) const {
    const bool key_ok = equal_in_constant_time(parts[0], options.key);
    const bool credential_ok = equal_in_constant_time(parts[1], options.credential);
    const bool secret_ok = equal_in_constant_time(parts[2], options.secret);
    return key_ok && credential_ok && secret_ok;
  }

  Answer get(const std::string& path) {
    if (path == "/ping") return {200, "text/plain", text_of("ok")};
    if (path == "/config") return *config();
    if (const auto parts = parts_after(path, "/pictures/", 1); !parts.empty()) {
      const std::string& name = parts[0];
      if (!engine::is_safe_file_name(name)) return error_answer(400, "not a picture name");
      return *file("pictures/" + name, picture_type(name), "no such picture");
    }
    if (const auto parts = parts_after(path, "/songs/", 1); !parts.empty()) {
      const std::string& name = parts[0];
      if (!engine::is_safe_file_name(name)) return error_answer(400, "not a song file name");
      const char* type = song_file_type(name);
      if (!type) return error_answer(404, "no such song file");
      return *file("songs/" + name, type, "no such song file");
    }
    return {404, "text/plain", text_of("")};
  }

  Answer callback(const std::string& body) {
    const OrderedJson request = OrderedJson::parse(body, nullptr, false);
    if (!request.is_object() || request.empty()) return error_answer(400, "the body must be a JSON object");
    // The first member names the function.
    const std::string function = request.begin().key();
    auto text_member = [&request](const char* name) -> std::string {
      const auto it = request.find(name);
      return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
    };

    if (function == "get_banner_ads") {
      const std::string game_id = text_member("gameId");
      const std::string ads_id = text_member("adsId");
      const auto banners = this->banners();
      if (!*banners) return error_answer(500, "banners.json is not an array");
      for (const auto& banner : **banners) {
        if (!banner.is_object()) continue;
        auto matches = [&banner](const char* name, const std::string& wanted) {
          const auto it = banner.find(name);
          return it == banner.end() || (it->is_string() && it->get<std::string>() == wanted);
        };
        if (!matches("gameId", game_id) || !matches("adsId", ads_id)) continue;
        OrderedJson answer = OrderedJson::object();
        for (const char* field : {"url", "imageUrl", "text"})
          if (banner.contains(field) && banner[field].is_string()) answer[field] = banner[field];
        // A picture named relative to this folder is served here, at the server's own public
        // address: never the Host a client sent, which would put the client's choice of address
        // into an answer that may be kept and shown to others.
        if (answer.contains("imageUrl")) {
          const std::string image = answer["imageUrl"].get<std::string>();
          if (image.find("://") == std::string::npos) answer["imageUrl"] = public_url + "/" + image;
        }
        return json_answer(200, answer.dump());
      }
      return json_answer(200, "{}");
    }
    if (function == "get_song_data") {
      const std::string id = text_member("song_id");
      if (!engine::is_safe_id(id)) return error_answer(400, "not a song id");
      return *file("songs/" + id + ".json", JSON_TYPE, "no such song");
    }
    if (function == "get_all_song_data") return *catalogue();
    return json_answer(200, NO_FUNCTION);
  }

  void accept(tcp::acceptor& from, std::size_t here);

  ReferenceServerOptions options;
  std::atomic<int>& requests;
  // Set once, after the bind and before any thread serves; no slash at its end.
  std::string public_url;
  FolderCache folder;
  // One context per thread, each connection on one of them, so no request's steps hop between
  // threads. All go at stop(): with a context go the connections it still holds, closed.
  std::unique_ptr<std::atomic<int>[]> open;  // connections served by each context's thread
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keep_running;
  std::optional<tcp::acceptor> acceptor;
  // On the acceptor's context, made before any error.
  std::optional<asio::steady_timer> accept_pause;
  std::vector<std::thread> threads;
};

namespace {

// One connection: requests read under a deadline, each answer written in one go.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, ReferenceServer::Impl& server, std::atomic<int>& open_here)
      : stream_(std::move(socket)), server_(server), open_here_(open_here) {
    ++open_here_;
  }
  ~Session() { --open_here_; }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void start() { read_request(); }

 private:
  void read_request() {
    parser_.emplace();
    parser_->header_limit(MAX_HEADER_BYTES);
    parser_->body_limit(server_.options.max_body_bytes);
    // One deadline for the whole request, however slowly its bytes arrive.
    stream_.expires_after(std::chrono::milliseconds(server_.options.request_deadline_ms));
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_header(ec); });
  }

  void on_header(beast::error_code ec) {
    const auto& req = parser_->get();
    const auto decoded = decode_path(std::string_view(req.target().data(), req.target().size()));
    path_ = decoded.value_or("");
    method_ = std::string(req.method_string().substr(0, 8));
    if (ec == http::error::header_limit) return finish(error_answer(431, "the request's headers are too long"), true);
    // A request the parser cannot read is told so; a connection that ended or ran out of time is
    // closed without a word.
    if (ec && ec != http::error::body_limit &&
        ec.category() == http::make_error_code(http::error::bad_target).category() &&
        ec != http::error::end_of_stream && ec != http::error::partial_message)
      return finish(error_answer(400, "not an HTTP request"), true);
    if (ec && ec != http::error::body_limit) return stream_.socket().close();
    if (static_cast<std::size_t>(std::distance(req.begin(), req.end())) > MAX_HEADER_COUNT)
      return finish(error_answer(431, "too many request headers"), true);
    if (!decoded) return finish(error_answer(400, "not a path"), true);
    const bool has_body = ec == http::error::body_limit || !parser_->is_done();

    if (req.method() == http::verb::post) {
      const auto parts = parts_after(path_, "/callback/", 3);
      if (parts.empty()) return finish({404, "text/plain", text_of("")}, has_body);
      // Nothing of the body is read for a caller that is not let in.
      if (!server_.let_in(parts)) return finish(error_answer(403, "unknown key or credential"), has_body);
      if (ec == http::error::body_limit) return finish(error_answer(413, "the body is over the limit"), true);
      if (!has_body) return answer_callback();
      if (beast::iequals(req[http::field::expect], "100-continue")) {
        static const std::string go_on = "HTTP/1.1 100 Continue\r\n\r\n";
        return asio::async_write(stream_, asio::buffer(go_on),
                                 [self = shared_from_this()](beast::error_code e, std::size_t) {
                                   if (e) return self->stream_.socket().close();
                                   self->read_body();
                                 });
      }
      return read_body();
    }
    if (req.method() == http::verb::get || req.method() == http::verb::head) {
      // A body on a request that takes none is not read: the answer ends the connection.
      return finish(server_.get(path_), has_body);
    }
    finish({404, "text/plain", text_of("")}, has_body);
  }

  void read_body() {
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec == http::error::body_limit) return self->finish(error_answer(413, "the body is over the limit"), true);
      if (ec) return self->stream_.socket().close();
      self->answer_callback();
    });
  }

  void answer_callback() { finish(server_.callback(parser_->get().body()), false); }

  // Writes the answer, status line, headers and body together. `unread`: the request was not read
  // to its end, so the connection ends after the answer; so it does when the client asks.
  void finish(Answer answer, bool unread) {
    const auto& req = parser_->get();
    const bool close = unread || !req.keep_alive();
    ++server_.requests;
    engine::log_info(TAG, method_ + " " + route_of(path_) + " " + std::to_string(answer.status));
    answer_ = std::move(answer);
    const std::string& body = *answer_.body;
    head_.clear();
    head_ += req.version() == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    head_ += std::to_string(answer_.status);
    head_ += ' ';
    const auto reason = http::obsolete_reason(static_cast<http::status>(answer_.status));
    head_.append(reason.data(), reason.size());
    head_ += "\r\nContent-Type: ";
    head_ += answer_.type;
    head_ += "\r\nContent-Length: ";
    head_ += std::to_string(answer_.size());
    head_ += close                 ? "\r\nConnection: close\r\n\r\n"
             : req.version() == 10 ? "\r\nConnection: keep-alive\r\n\r\n"
                                   : "\r\n\r\n";
    const bool head_only = req.method() == http::verb::head;
    const bool from_file = answer_.file && !head_only;
    const std::array<asio::const_buffer, 2> buffers{asio::buffer(head_),
                                                    head_only || from_file ? asio::const_buffer() : asio::buffer(body)};
    stream_.expires_after(WRITE_DEADLINE);
    // As much as the socket takes per call: asio's own conditions would cut a large answer into
    // 64 KiB writes, one system call each.
    const std::size_t total = asio::buffer_size(buffers);
    auto rest = [total](const beast::error_code& e, std::size_t sent) -> std::size_t { return e ? 0 : total - sent; };
    asio::async_write(stream_, buffers, rest,
                      [self = shared_from_this(), close, unread, from_file](beast::error_code ec, std::size_t) {
                        if (ec || !from_file) return self->answered(ec, close, unread);
                        self->file_deadline_.expires_after(WRITE_DEADLINE);
                        self->file_deadline_.async_wait([weak = std::weak_ptr<Session>(self)](beast::error_code e) {
                          if (auto session = weak.lock(); session && !e) session->stream_.socket().close();
                        });
                        self->send_file(0, close, unread);
                      });
  }

  // Sends the answer's file from `offset` on, straight from the file to the socket, waiting
  // whenever the socket is full.
  void send_file(off_t offset, bool close, bool unread) {
    tcp::socket& socket = stream_.socket();
    beast::error_code ec;
    socket.native_non_blocking(true, ec);
    const auto size = static_cast<off_t>(answer_.file->size());
    while (!ec && offset < size) {
      const ssize_t n =
          ::sendfile(socket.native_handle(), answer_.file->fd(), &offset, static_cast<std::size_t>(size - offset));
      if (n > 0 || (n < 0 && errno == EINTR)) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return socket.async_wait(tcp::socket::wait_write,
                                 [self = shared_from_this(), offset, close, unread](beast::error_code e) {
                                   if (e) return self->answered(e, close, unread);
                                   self->send_file(offset, close, unread);
                                 });
      }
      ec = n == 0 ? asio::error::eof : beast::error_code(errno, boost::system::system_category());
    }
    answered(ec, close, unread);
  }

  // What follows an answer sent (or failed to send).
  void answered(beast::error_code ec, bool close, bool unread) {
    file_deadline_.cancel();
    answer_ = {};
    if (ec) return stream_.socket().close();
    if (unread) return drain();
    if (!close) return read_request();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
  }

  // The answer is out; what the client still sends is dropped until it stops, for a moment.
  void drain() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(DRAIN_DEADLINE);
    drained_ = 0;
    drain_some();
  }

  void drain_some() {
    stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
      self->drained_ += n;
      if (ec || self->drained_ > MAX_DRAIN_BYTES) return self->stream_.socket().close();
      self->drain_some();
    });
  }

  beast::tcp_stream stream_;
  ReferenceServer::Impl& server_;
  std::atomic<int>& open_here_;  // the connections its thread serves
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string path_, method_, head_;
  Answer answer_;
  asio::steady_timer file_deadline_{stream_.get_executor()};  ///< an answer sent from a file must go out by this
  std::array<char, 16384> scratch_{};
  std::size_t drained_ = 0;
};

}  // namespace

void ReferenceServer::Impl::accept(tcp::acceptor& from, std::size_t here) {
  from.async_accept([this, &from, here](beast::error_code ec, tcp::socket socket) {
    if (!from.is_open()) return;
    if (!ec) {
      // Each answer goes out in one write; nothing waits for the peer's acknowledgement.
      socket.set_option(tcp::no_delay(true), ec);
      // Served on the accepting thread unless another has fewer connections: many clients at
      // once share out over the threads, and a lone one never waits for a second thread to wake.
      std::size_t least = here;
      for (std::size_t i = 0; i < contexts.size(); ++i)
        if (open[i] < open[least]) least = i;
      if (least == here) {
        std::make_shared<Session>(std::move(socket), *this, open[here])->start();
      } else {
        tcp::socket there(*contexts[least]);
        const auto protocol = socket.local_endpoint(ec).protocol();
        const auto handle = socket.release(ec);
        if (!ec) there.assign(protocol, handle, ec);
        if (!ec) {
          auto session = std::make_shared<Session>(std::move(there), *this, open[least]);
          asio::post(*contexts[least], [session] { session->start(); });
        }
      }
    } else if (ec != asio::error::operation_aborted) {
      // Out of descriptors, most likely: the connection waits in the queue for a moment rather
      // than the thread spinning on the same error.
      accept_pause->expires_after(std::chrono::milliseconds(50));
      return accept_pause->async_wait([this, &from, here](beast::error_code) { accept(from, here); });
    }
    accept(from, here);
  });
}

ReferenceServer::ReferenceServer(ReferenceServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(options), requests_)) {
  impl_->load_all();
}

ReferenceServer::~ReferenceServer() { stop(); }

namespace {

// "http://HOST:PORT" of a listening address, with an IPv6 address in brackets.
std::string listening_url(const std::string& host, int port) {
  const bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

bool is_public_url(const std::string& url) {
  std::string_view rest(url);
  if (rest.starts_with("http://")) rest.remove_prefix(7);
  else if (rest.starts_with("https://")) rest.remove_prefix(8);
  else return false;
  if (rest.empty() || rest.front() == '/') return false;
  for (const char c : rest)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '?' || c == '#' || c == '"' || c == '\\')
      return false;
  return true;
}

int ReferenceServer::bind(const std::string& host, int port) {
  bind_error_.clear();
  beast::error_code ec;
  auto fail = [&](const std::string& why) {
    engine::log_error(TAG, "cannot listen on " + host + ":" + std::to_string(port));
    bind_error_ = why;
    beast::error_code ignored;
    if (impl_->acceptor) impl_->acceptor->close(ignored);
    return 0;
  };
  if (!impl_->acceptor) return fail("the server has stopped");
  if (!impl_->options.public_url.empty() && !is_public_url(impl_->options.public_url))
    return fail("not an http:// or https:// address: " + impl_->options.public_url);
  tcp::resolver resolver(*impl_->contexts.front());
  const auto found =
      resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || found.empty()) return fail("no such address: " + host);
  const tcp::endpoint endpoint = *found.begin();
  tcp::acceptor& a = *impl_->acceptor;
  a.open(endpoint.protocol(), ec);
  if (ec) return fail(ec.message());
  // Lets a restarted server take its port while old connections linger; unlike a shared port,
  // it never lets two servers listen on one.
  a.set_option(tcp::acceptor::reuse_address(true), ec);
  a.bind(endpoint, ec);
  if (ec == asio::error::address_in_use)
    return fail("port " + std::to_string(port) + " on " + host + " is in use (another server is listening there)");
  if (ec) return fail(ec.message());
  a.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return fail(ec.message());
  const int bound = a.local_endpoint().port();
  std::string url = impl_->options.public_url;
  if (url.empty()) url = listening_url(host, bound);
  while (url.ends_with('/')) url.pop_back();
  impl_->public_url = url;
  return bound;
}

std::string ReferenceServer::public_url() const { return impl_->public_url; }

int ReferenceServer::start(const std::string& host, int port) {
  const int bound = bind(host, port);
  if (bound == 0) return 0;
  impl_->accept(*impl_->acceptor, 0);
  for (auto& context : impl_->contexts) impl_->threads.emplace_back([&context] { context->run(); });
  return bound;
}

bool ReferenceServer::run(const std::string& host, int port, int* bound_port) {
  const int bound = bind(host, port);
  if (bound == 0) return false;
  if (bound_port) *bound_port = bound;
  impl_->accept(*impl_->acceptor, 0);
  for (std::size_t i = 1; i < impl_->contexts.size(); ++i)
    impl_->threads.emplace_back([this, i] { impl_->contexts[i]->run(); });
  impl_->contexts.front()->run();
  return true;
}

void ReferenceServer::stop() {
  for (auto& context : impl_->contexts) context->stop();
  for (auto& t : impl_->threads)
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
  impl_->threads.clear();
  // A client holding a kept-alive connection sees it closed, as it would with the process gone.
  impl_->accept_pause.reset();
  impl_->acceptor.reset();
  impl_->keep_running.clear();
  impl_->contexts.clear();
}
