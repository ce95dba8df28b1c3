// The reference server against a floor: a plain thread-per-connection server in this process that
// answers each request with the very bytes the reference server gave for it, read from memory. The
// gap between the two is what the reference server spends on parsing, routing, checking its files
// and logging. Clients are plain sockets on loopback, so neither side pays for a client library.
//
//   build/bench/server_bench 2>/dev/null
//
// (the server logs a line per request to stderr). Compare each Reference case with its Floor case.
// BM_AllSongs_Nginx serves the reference server's all-songs answer body as a file from nginx
// (sendfile on, as many workers as the reference server has threads), when nginx is installed
// (NGINX names the binary, default /usr/sbin/nginx); it is skipped otherwise.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/ReferenceServer.h"
#include "support/temp_data_folder.h"

namespace {

constexpr const char* KEY = "BENCHKEY0001";
constexpr const char* SECRET = "0123456789abcdef0123456789abcdef";
constexpr int SONGS = 10000;

int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot connect");
  }
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return fd;
}

bool send_all(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads one whole HTTP message (headers, then Content-Length bytes) into `out`; `pending` keeps
// what came after it. False at a close or an error before it is whole.
bool read_message(int fd, std::string& pending, std::string& out) {
  char buffer[65536];
  std::size_t end = std::string::npos, want = 0;
  for (;;) {
    if (end == std::string::npos) {
      end = pending.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::string head = pending.substr(0, end);
        for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto at = head.find("content-length:");
        want = end + 4 + (at == std::string::npos ? 0 : std::stoul(head.substr(at + 15)));
      }
    }
    if (end != std::string::npos && pending.size() >= want) {
      out.assign(pending, 0, want);
      pending.erase(0, want);
      return true;
    }
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string post(const std::string& body, bool keep_alive) {
  return std::string("POST /callback/") + KEY + "/SS/" + SECRET +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json;charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + (keep_alive ? "" : "\r\nConnection: close") + "\r\n\r\n" + body;
}

const std::string ALL_SONGS = post(R"({"get_all_song_data":true,"version":1,"id":0})", true);
const std::string ONE_SONG = post(R"({"get_song_data":true,"song_id":"song_00001"})", true);
const std::string ONE_SONG_CLOSE = post(R"({"get_song_data":true,"song_id":"song_00001"})", false);

// A served folder with a catalogue of SONGS entries in the sample's format, an hour old.
class Folder {
 public:
  Folder() {
    std::filesystem::create_directories(root_ + "/songs");
    std::string catalogue = R"({"new_version":6,"list_songs":[)";
    for (int i = 0; i < SONGS; ++i) {
      char id[32];
      std::snprintf(id, sizeof id, "song_%05d", i);
      if (i) catalogue += ',';
      catalogue += std::string(R"({"id":")") + id + R"(","fileId":"","songName":"Song )" + std::to_string(i) +
                   R"(","singer":"Singer","week":1,"speedMultipleEasy":0.9,"speedMultiple":1.0,)"
                   R"("speedMultipleHard":1.25,"hasVocal":true,"hasSongData":true,"unlock":false,"isOnline":false,)"
                   R"("timeStart":0,"timeEnd":0,"costAds":0,"myCharacterIcon":"Pictures/characters/player_icon.png",)"
                   R"("opCharacterIcon":"Pictures/songs/)" +
                   id + R"(.png","song_id":")" + id + R"("})";
    }
    catalogue += R"(],"list_ids":[]})";
    write("catalogue.json", catalogue);
    write("config.json", R"({"DBSPEED":"9.5"})");
    write("songs/song_00001.json", R"({"songName":"Song 1","notes":[[0,1,0],[500,2,0]]})");
    // An old folder, as a served one usually is: nothing in it has just changed.
    const auto then = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
      if (entry.is_regular_file()) std::filesystem::last_write_time(entry.path(), then);
  }
  const std::string& root() const { return root_; }

 private:
  void write(const std::string& name, const std::string& text) {
    std::ofstream(root_ + "/" + name, std::ios::binary) << text;
  }
  const testsupport::TempFolder temp_{"server-bench"};
  const std::string root_ = temp_.path();
};

// The floor: for each request it knows, the whole answer as one prepared block, sent in one write,
// by workers started beforehand that each take a connection and serve it to its end.
class FloorServer {
 public:
  explicit FloorServer(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 1024) != 0)
      throw std::runtime_error("floor: cannot listen");
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // More workers than the most clients of any case, so every connection has one at once.
    for (int i = 0; i < 80; ++i) workers_.emplace_back([this] { work(); });
  }
  ~FloorServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    {
      std::lock_guard lock(mutex_);
      for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : workers_) t.join();
    ::close(listener_);
  }
  int port() const { return port_; }

 private:
  void work() {
    while (!stopping_) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      const int yes = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      {
        std::lock_guard lock(mutex_);
        open_.push_back(fd);
      }
      serve(fd);
      std::lock_guard lock(mutex_);
      std::erase(open_, fd);
      ::close(fd);
    }
  }
  void serve(int fd) {
    std::string pending, request;
    while (!stopping_ && read_message(fd, pending, request)) {
      const auto it = answers_.find(request);
      if (it == answers_.end() || !send_all(fd, it->second)) return;
      if (request.find("Connection: close") != std::string::npos) return;
    }
  }

  const std::map<std::string, std::string> answers_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<int> open_;
  std::vector<std::thread> workers_;
};

// nginx on a folder holding `body` as one file, asked for with GET (it serves no file to a POST).
class NginxServer {
 public:
  explicit NginxServer(const std::string& body) {
    const char* binary = std::getenv("NGINX") ? std::getenv("NGINX") : "/usr/sbin/nginx";
    if (::access(binary, X_OK) != 0) return;
    folder_.emplace("nginx-bench");
    dir_ = folder_->path();
    std::ofstream(dir_ + "/catalogue.json", std::ios::binary) << body;
    // A free port, taken back at once for nginx to bind.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::close(probe);
    std::ofstream(dir_ + "/nginx.conf")
        << "worker_processes 4;\ndaemon off;\nerror_log " << dir_ << "/error.log;\npid " << dir_
        << "/nginx.pid;\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n  sendfile on;\n"
        << "  tcp_nodelay on;\n  keepalive_requests 1000000;\n  client_body_temp_path " << dir_ << ";\n"
        << "  proxy_temp_path " << dir_ << ";\n  fastcgi_temp_path " << dir_ << ";\n  uwsgi_temp_path " << dir_
        << ";\n  scgi_temp_path " << dir_
        << ";\n  default_type application/json;\n  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << dir_
        << ";\n  }\n}\n";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl(binary, binary, "-p", dir_.c_str(), "-c", (dir_ + "/nginx.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      try {
        ::close(connect_to(port_));
        return;
      } catch (const std::exception&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    port_ = 0;
  }
  ~NginxServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGQUIT);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }  ///< 0 when nginx does not run

 private:
  std::optional<testsupport::TempFolder> folder_;  // made only when nginx is there
  std::string dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

const std::string NGINX_ALL_SONGS = "GET /catalogue.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// One reference server and its floor, made once for every case.
struct Servers {
  Servers() {
    reference =
        std::make_unique<ReferenceServer>(ReferenceServerOptions{.root = folder.root(), .key = KEY, .secret = SECRET});
    reference_port = reference->start();
    std::map<std::string, std::string> answers;
    for (const std::string* request : {&ALL_SONGS, &ONE_SONG, &ONE_SONG_CLOSE}) {
      const int fd = connect_to(reference_port);
      std::string pending, answer;
      if (!send_all(fd, *request) || !read_message(fd, pending, answer) || !answer.starts_with("HTTP/1.1 200"))
        throw std::runtime_error("the reference server did not answer");
      ::close(fd);
      answers[*request] = answer;
    }
    floor = std::make_unique<FloorServer>(answers);
    const std::string& all = answers[ALL_SONGS];
    nginx = std::make_unique<NginxServer>(all.substr(all.find("\r\n\r\n") + 4));
  }
  Folder folder;
  std::unique_ptr<ReferenceServer> reference;
  int reference_port = 0;
  std::unique_ptr<FloorServer> floor;
  std::unique_ptr<NginxServer> nginx;
};

Servers& servers() {
  static Servers s;
  return s;
}

int port_of(bool floor) { return floor ? servers().floor->port() : servers().reference_port; }

// `clients` kept-alive connections, each asking `request` `per_client` times per iteration. A
// connection the server ends is opened again, as a client library would.
void run_kept_alive_on(benchmark::State& state, int port, const std::string& request, int per_client) {
  const int clients = static_cast<int>(state.range(0));
  std::vector<int> fds;
  for (int i = 0; i < clients; ++i) fds.push_back(connect_to(port));
  std::atomic<bool> failed{false};
  std::atomic<int> reopened{0};
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::thread> threads;
    std::vector<std::size_t> got(static_cast<std::size_t>(clients));
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&, c] {
        int& fd = fds[static_cast<std::size_t>(c)];
        std::string pending, answer;
        for (int i = 0; i < per_client; ++i) {
          bool ok = send_all(fd, request) && read_message(fd, pending, answer);
          if (!ok) {
            ::close(fd);
            fd = connect_to(port);
            pending.clear();
            ++reopened;
            ok = send_all(fd, request) && read_message(fd, pending, answer);
          }
          if (!ok) {
            failed = true;
            return;
          }
          got[static_cast<std::size_t>(c)] += answer.size();
        }
      });
    for (auto& t : threads) t.join();
    for (auto n : got) bytes += n;
  }
  for (int fd : fds) ::close(fd);
  if (failed) state.SkipWithError("a request failed");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * clients * per_client);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["reopened"] = reopened.load();
}

void run_kept_alive(benchmark::State& state, bool floor, const std::string& request, int per_client) {
  run_kept_alive_on(state, port_of(floor), request, per_client);
}

// The all-songs answer of a 10,000-song catalogue (about 4.7 MB), 1, 8 and 64 clients at once.
void BM_AllSongs_Reference(benchmark::State& state) { run_kept_alive(state, false, ALL_SONGS, 4); }
void BM_AllSongs_Floor(benchmark::State& state) { run_kept_alive(state, true, ALL_SONGS, 4); }
BENCHMARK(BM_AllSongs_Reference)->Arg(1)->Arg(8)->Arg(64)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSongs_Floor)->Arg(1)->Arg(8)->Arg(64)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_AllSongs_Nginx(benchmark::State& state) {
  const int port = servers().nginx->port();
  if (port == 0) return state.SkipWithError("nginx is not installed (or NGINX names no binary)");
  run_kept_alive_on(state, port, NGINX_ALL_SONGS, 4);
}
BENCHMARK(BM_AllSongs_Nginx)->Arg(1)->Arg(8)->Arg(64)->UseRealTime()->Unit(benchmark::kMillisecond);

// One small answer after another on one kept-alive connection: a stalled write would show here.
void BM_KeptAlive_Reference(benchmark::State& state) { run_kept_alive(state, false, ONE_SONG, 500); }
void BM_KeptAlive_Floor(benchmark::State& state) { run_kept_alive(state, true, ONE_SONG, 500); }
BENCHMARK(BM_KeptAlive_Reference)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptAlive_Floor)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A new connection for each small POST, one client.
void run_one_per_connection(benchmark::State& state, bool floor) {
  const int port = port_of(floor);
  std::string pending, answer;
  for (auto _ : state) {
    const int fd = connect_to(port);
    pending.clear();
    if (!send_all(fd, ONE_SONG_CLOSE) || !read_message(fd, pending, answer)) state.SkipWithError("a request failed");
    ::close(fd);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
void BM_NoKeepAlive_Reference(benchmark::State& state) { run_one_per_connection(state, false); }
void BM_NoKeepAlive_Floor(benchmark::State& state) { run_one_per_connection(state, true); }
BENCHMARK(BM_NoKeepAlive_Reference)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoKeepAlive_Floor)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The network check on a new connection while 64 others hold the server mid-request, each one
// header line further on every time: the time per iteration is the ping's answer time.
void BM_PingWith64DrippingConnections(benchmark::State& state) {
  const int port = servers().reference_port;
  std::vector<int> held;
  for (int i = 0; i < 64; ++i) {
    held.push_back(connect_to(port));
    send_all(held.back(), "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  }
  const std::string ping = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  std::string pending, answer;
  int line = 0;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int fd : held) send_all(fd, "X-Drip-" + std::to_string(line) + ": 1\r\n");
    ++line;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int fd = connect_to(port);
    pending.clear();
    if (!send_all(fd, ping) || !read_message(fd, pending, answer) || !answer.starts_with("HTTP/1.1 200"))
      state.SkipWithError("the ping was not answered");
    ::close(fd);
    worst =
        std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  for (int fd : held) ::close(fd);
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_PingWith64DrippingConnections)->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
