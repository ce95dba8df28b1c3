#include "server/ReferenceServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace {

constexpr const char* TAG = "server";
constexpr const char* JSON_TYPE = "application/json";
// The answer the game's backend requests read as "no such function".
constexpr const char* NO_FUNCTION = R"({"error":"No have function"})";

using OrderedJson = nlohmann::ordered_json;

// The route of a request, for the log: never the path itself, which may carry the secret.
std::string route_of(const httplib::Request& req) {
  for (const char* route : {"/callback/", "/pictures/", "/songs/"})
    if (req.path.starts_with(route)) return std::string(route).substr(1, std::string(route).size() - 2);
  for (const char* route : {"/config", "/ping"})
    if (req.path == route) return std::string(route).substr(1);
  return "other";
}

std::string picture_type(const std::string& name) {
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

void answer_json(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, JSON_TYPE);
}

void answer_error(httplib::Response& res, int status, const std::string& why) {
  answer_json(res, status, OrderedJson{{"error", why}}.dump());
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

ReferenceServer::ReferenceServer(ReferenceServerOptions options)
    : options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
  install_routes();
}

ReferenceServer::~ReferenceServer() { stop(); }

void ReferenceServer::install_routes() {
  httplib::Server& s = *http_;
  s.set_payload_max_length(options_.max_body_bytes);
  // A client that stalls must not hold a worker for long.
  s.set_read_timeout(5, 0);
  s.set_write_timeout(5, 0);
  s.set_keep_alive_timeout(1);
  s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    ++requests_;
    engine::log_info(TAG, req.method.substr(0, 8) + " " + route_of(req) + " " + std::to_string(res.status));
  });

  const engine::Files files(options_.root, "");

  s.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });

  s.Get("/config", [files](const httplib::Request&, httplib::Response& res) {
    const auto text = files.read_text("config.json");
    if (!text) return answer_error(res, 404, "no remote configuration here");
    const OrderedJson config = OrderedJson::parse(*text, nullptr, false);
    bool texts_only = config.is_object();
    if (texts_only)
      for (const auto& [key, value] : config.items()) texts_only = texts_only && value.is_string();
    if (!texts_only) {
      engine::log_error(TAG, "config.json must be a JSON object whose values are all texts");
      return answer_error(res, 500, "config.json is not an object of texts");
    }
    answer_json(res, 200, config.dump());
  });

  s.Get(R"(/pictures/([^/]+))", [files](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    if (!engine::is_safe_file_name(name)) return answer_error(res, 400, "not a picture name");
    const auto bytes = files.read_bytes("pictures/" + name);
    if (!bytes) return answer_error(res, 404, "no such picture");
    res.set_content(std::string(bytes->begin(), bytes->end()), picture_type(name));
  });

  s.Get(R"(/songs/([^/]+))", [files](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    if (!engine::is_safe_file_name(name)) return answer_error(res, 400, "not a song file name");
    const char* type = song_file_type(name);
    const auto bytes = type ? files.read_bytes("songs/" + name) : std::nullopt;
    if (!bytes) return answer_error(res, 404, "no such song file");
    res.set_content(std::string(bytes->begin(), bytes->end()), type);
  });

  s.Post(R"(/callback/([^/]+)/([^/]+)/([^/]+))", [this, files](const httplib::Request& req, httplib::Response& res) {
    // All three are compared, in constant time, before anything tells them apart.
    const bool key_ok = equal_in_constant_time(req.matches[1], options_.key);
    const bool credential_ok = equal_in_constant_time(req.matches[2], options_.credential);
    const bool secret_ok = equal_in_constant_time(req.matches[3], options_.secret);
    if (!(key_ok && credential_ok && secret_ok)) return answer_error(res, 403, "unknown key or credential");

    const OrderedJson request = OrderedJson::parse(req.body, nullptr, false);
    if (!request.is_object() || request.empty()) return answer_error(res, 400, "the body must be a JSON object");
    // The first member names the function.
    const std::string function = request.begin().key();
    auto text_member = [&request](const char* name) -> std::string {
      const auto it = request.find(name);
      return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
    };

    if (function == "get_banner_ads") {
      const std::string game_id = text_member("gameId");
      const std::string ads_id = text_member("adsId");
      const auto text = files.read_text("banners.json");
      const OrderedJson banners = text ? OrderedJson::parse(*text, nullptr, false) : OrderedJson::array();
      if (!banners.is_array()) return answer_error(res, 500, "banners.json is not an array");
      for (const auto& banner : banners) {
        if (!banner.is_object()) continue;
        auto matches = [&banner](const char* name, const std::string& wanted) {
          const auto it = banner.find(name);
          return it == banner.end() || (it->is_string() && it->get<std::string>() == wanted);
        };
        if (!matches("gameId", game_id) || !matches("adsId", ads_id)) continue;
        OrderedJson answer = OrderedJson::object();
        for (const char* field : {"url", "imageUrl", "text"})
          if (banner.contains(field) && banner[field].is_string()) answer[field] = banner[field];
        // A picture named relative to this folder is served here, at the address the client used.
        if (answer.contains("imageUrl")) {
          const std::string image = answer["imageUrl"].get<std::string>();
          if (image.find("://") == std::string::npos && req.has_header("Host"))
            answer["imageUrl"] = "http://" + req.get_header_value("Host") + "/" + image;
        }
        return answer_json(res, 200, answer.dump());
      }
      return answer_json(res, 200, "{}");
    }
    if (function == "get_song_data") {
      const std::string id = text_member("song_id");
      if (!engine::is_safe_id(id)) return answer_error(res, 400, "not a song id");
      const auto text = files.read_text("songs/" + id + ".json");
      if (!text) return answer_error(res, 404, "no such song");
      return answer_json(res, 200, *text);
    }
    if (function == "get_all_song_data") {
      const auto text = files.read_text("catalogue.json");
      if (!text) return answer_error(res, 404, "no catalogue here");
      if (!OrderedJson::parse(*text, nullptr, false).is_object())
        return answer_error(res, 500, "catalogue.json is not an object");
      return answer_json(res, 200, *text);
    }
    answer_json(res, 200, NO_FUNCTION);
  });
}

int ReferenceServer::start(const std::string& host, int port) {
  const int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    engine::log_error(TAG, "cannot listen on " + host + ":" + std::to_string(port));
    return 0;
  }
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // stop() before the accept loop runs would be lost, and the loop would then run for ever.
  for (int i = 0; i < 2500 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return bound;
}

bool ReferenceServer::run(const std::string& host, int port, int* bound_port) {
  const int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    engine::log_error(TAG, "cannot listen on " + host + ":" + std::to_string(port));
    return false;
  }
  if (bound_port) *bound_port = bound;
  return http_->listen_after_bind();
}

void ReferenceServer::stop() {
  if (http_->is_running()) http_->stop();
  if (thread_.joinable()) thread_.join();
}
