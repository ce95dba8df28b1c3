#pragma once
// ReferenceServer: a small server of the game's remote services, for tests and for players who
// want the online parts on their own machine. It serves one folder:
//
//   config.json        GET /config: the remote configuration, a JSON object of texts
//   banners.json       the house banners the backend's "get_banner_ads" picks from
//   catalogue.json     the answer of "get_all_song_data"
//   songs/<id>.json    the answer of "get_song_data" for that song id
//   songs/<file>       GET /songs/<file>: a song's note file (.json) or audio (.mp3), for downloads
//   pictures/<name>    GET /pictures/<name>: the pictures the banners and songs refer to
//
// and POST /callback/<key>/<credential>/<secret> for the backend functions, GET /ping for the
// network check. The protocol is written down in server/PROTOCOL.md.
//
// The secret travels in the callback path, so no request path is ever logged: lines name the
// route ("callback", "pictures") and the status. The secret is compared in constant time, and
// before any of the request's body is read. Every request must arrive whole (headers and body)
// within its deadline, with a capped body however it is framed and a capped number of headers,
// so clients that drip or flood cannot hold the server: connections are served by a few threads
// that wait on none of them. Files are read only under the folder by safe names, never through a
// link that leads out of it, and each is read and checked once, then again only when it changes.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

struct ReferenceServerOptions {
  std::string root;                        ///< the folder served
  std::string key;                         ///< the application key expected in the callback path
  std::string credential = "SS";           ///< the credential name expected in the callback path
  std::string secret;                      ///< the credential's secret expected in the callback path
  std::size_t max_body_bytes = 64 * 1024;  ///< longer request bodies are refused with 413
  int request_deadline_ms = 5000;          ///< a request's headers and body must arrive within this
  int threads = 4;                         ///< threads serving the connections
  // Where clients reach this server ("https://games.example/tapfall"): the pictures it names are
  // addresses under it. Empty: the address it listens on, "http://HOST:PORT". Never taken from a
  // request, whose Host header the client chooses.
  std::string public_url = {};
};

class ReferenceServer {
 public:
  explicit ReferenceServer(ReferenceServerOptions options);
  // Stops the server if it runs.
  ~ReferenceServer();
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;

  // Binds `host`:`port` (0: any free port) and serves on threads of its own. Returns the port,
  // or 0 (logged, and told by bind_error()) when it cannot bind, as when another server has the
  // port. Call once.
  int start(const std::string& host = "127.0.0.1", int port = 0);
  // Binds and serves on the calling thread (and threads of its own) until stop() is called from
  // another thread. Returns false (logged) when it cannot bind.
  bool run(const std::string& host, int port, int* bound_port = nullptr);
  // Stops serving and joins the threads it made. Safe to call twice.
  void stop();
  // Requests answered so far, any route and status.
  int requests() const { return requests_.load(); }
  // Why the last start() or run() could not bind, for the user; empty when it could.
  const std::string& bind_error() const { return bind_error_; }
  // The address the pictures it names start with (the option's, or the one it listens on),
  // once started.
  std::string public_url() const;

  struct Impl;

 private:
  int bind(const std::string& host, int port);

  std::unique_ptr<Impl> impl_;
  std::atomic<int> requests_{0};
  std::string bind_error_;
};

// True when `url` can be a public address: http:// or https://, a host, no query, fragment,
// spaces or control characters.
bool is_public_url(const std::string& url);
// True when `a` and `b` are equal, in a time that depends only on their lengths.
bool equal_in_constant_time(const std::string& a, const std::string& b);
