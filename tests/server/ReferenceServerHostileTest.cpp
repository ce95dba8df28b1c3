// The reference server under clients that do not play fair, spoken to byte by byte over loopback:
// bodies that never end, requests that drip, floods of headers, links out of the folder, a second
// server on the same port. Every wait here is for a condition, with a deadline of its own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/ReferenceServer.h"
#include "support/temp_data_folder.h"

namespace {

constexpr const char* KEY = "TESTKEY00001";
constexpr const char* SECRET = "0123456789abcdef0123456789abcdef";
using Clock = std::chrono::steady_clock;

// One plain TCP connection to the server, so a test can send exactly the bytes it means.
class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False once the server has closed or reset the connection.
  bool send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Whatever arrives within `wait`; stops early at the end of one whole answer or at a close.
  // An interim answer ("100 Continue") counts as one; the next call waits for what follows it.
  std::string receive(std::chrono::milliseconds wait) {
    if (interim_complete()) from_ = received_.find("\r\n\r\n", from_) + 4;
    const auto deadline = Clock::now() + wait;
    while (!answer_complete() && !interim_complete() && !closed_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[16384];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) closed_ = true;
      else received_.append(buffer, static_cast<std::size_t>(n));
    }
    return received_;
  }
  // True when the server closes the connection within `wait`, whatever it sent before.
  bool closed_within(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    while (!closed_ && Clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) closed_ = true;
      else received_.append(buffer, static_cast<std::size_t>(n));
    }
    return closed_;
  }
  int status() const {
    if (received_.compare(from_, 7, "HTTP/1.") != 0) return 0;
    return std::atoi(received_.c_str() + from_ + 9);
  }
  std::string body() const {
    const auto end = received_.find("\r\n\r\n", from_);
    return end == std::string::npos ? std::string() : received_.substr(end + 4);
  }

 private:
  bool interim_complete() const {
    return received_.compare(from_, 10, "HTTP/1.1 1") == 0 && received_.find("\r\n\r\n", from_) != std::string::npos;
  }
  bool answer_complete() const {
    const auto end = received_.find("\r\n\r\n", from_);
    if (end == std::string::npos) return false;
    std::string head = received_.substr(from_, end - from_);
    for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto at = head.find("content-length:");
    if (at == std::string::npos) return false;
    return received_.size() - end - 4 >= std::stoul(head.substr(at + 15));
  }

  int fd_ = -1;
  bool closed_ = false;
  std::size_t from_ = 0;  // where the answer being read starts
  std::string received_;
};

class ReferenceServerHostileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "served" / "songs");
    std::filesystem::create_directories(root_ / "served" / "pictures");
    write("served/songs/one.json", R"({"songName":"One"})");
    write("served/catalogue.json", R"({"new_version":2,"list_songs":[]})");
  }
  void TearDown() override { server_.reset(); }
  void start(ReferenceServerOptions options = {}) {
    options.root = (root_ / "served").string();
    options.key = KEY;
    options.secret = SECRET;
    server_ = std::make_unique<ReferenceServer>(options);
    port_ = server_->start();
    ASSERT_GT(port_, 0);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name, std::ios::binary) << text;
  }
  static std::string callback_head(const std::string& secret, const std::string& framing) {
    return std::string("POST /callback/") + KEY + "/SS/" + secret +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json;charset=utf-8\r\n" + framing + "\r\n";
  }
  static std::string chunk(const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", data.size());
    return size + std::string("\r\n") + data + "\r\n";
  }

  const testsupport::TempFolder folder_{"hostile"};
  const std::filesystem::path root_ = folder_.path();
  std::unique_ptr<ReferenceServer> server_;
  int port_ = 0;
};

TEST_F(ReferenceServerHostileTest, AWrongSecretIsRefusedBeforeAnyOfTheBodyIsSent) {
  start();
  // The body is announced and never sent: a server that read it first would wait for ever.
  for (const char* framing : {"Transfer-Encoding: chunked\r\n", "Content-Length: 2147483648\r\n"}) {
    SCOPED_TRACE(framing);
    RawConnection c(port_);
    ASSERT_TRUE(c.send(callback_head("ffffffffffffffffffffffffffffffff", framing)));
    c.receive(std::chrono::milliseconds(3000));
    EXPECT_EQ(c.status(), 403);
  }
}

TEST_F(ReferenceServerHostileTest, EveryBodyIsCappedHoweverItIsFramed) {
  start();
  const std::string request = R"({"get_song_data":true,"song_id":"one"})";
  // Over the cap by a little, in small chunks: the total counts, not the size of one chunk.
  std::string big;
  while (big.size() <= 64 * 1024) big += chunk(std::string(4096, ' '));
  const struct {
    const char* what;
    std::string framing;
    std::string body;
    int status;
  } cases[] = {
      {"chunked, small", "Transfer-Encoding: chunked\r\n", chunk(request) + "0\r\n\r\n", 200},
      {"chunked, over the cap", "Transfer-Encoding: chunked\r\n", big + chunk(std::string(1 << 20, ' ')), 413},
      {"chunked, one huge chunk", "Transfer-Encoding: chunked\r\n", "80000000\r\n" + std::string(1 << 20, ' '), 413},
      {"sized, over the cap", "Content-Length: 70000\r\n", std::string(70000, ' '), 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RawConnection connection(port_);
    ASSERT_TRUE(connection.send(callback_head(SECRET, c.framing)));
    // The server may stop reading and close while the rest is on its way; that is the point.
    connection.send(c.body);
    connection.receive(std::chrono::milliseconds(3000));
    EXPECT_EQ(connection.status(), c.status);
    if (c.status == 200) {
      EXPECT_EQ(connection.body(), R"({"songName":"One"})");
    }
  }
}

TEST_F(ReferenceServerHostileTest, AClientWaitingToBeToldToSendItsBodyIsToldOnlyWhenLetIn) {
  start();
  const std::string request = R"({"get_song_data":true,"song_id":"one"})";
  const std::string framing = "Content-Length: " + std::to_string(request.size()) + "\r\nExpect: 100-continue\r\n";
  RawConnection let_in(port_);
  ASSERT_TRUE(let_in.send(callback_head(SECRET, framing)));
  EXPECT_TRUE(let_in.receive(std::chrono::milliseconds(3000)).starts_with("HTTP/1.1 100 Continue\r\n\r\n"));
  RawConnection refused(port_);
  ASSERT_TRUE(refused.send(callback_head("ffffffffffffffffffffffffffffffff", framing)));
  refused.receive(std::chrono::milliseconds(3000));
  EXPECT_EQ(refused.status(), 403);
  ASSERT_TRUE(let_in.send(request));
  // Past the interim answer, the final one.
  const auto got = let_in.receive(std::chrono::milliseconds(3000));
  EXPECT_NE(got.find("HTTP/1.1 200 OK\r\n"), std::string::npos) << got;
  EXPECT_TRUE(got.ends_with(R"({"songName":"One"})")) << got;
}

TEST_F(ReferenceServerHostileTest, ConnectionsHeldMidRequestLeaveThePingAnswered) {
  start();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 64; ++i) {
    held.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(held.back()->send("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Drip: "));
  }
  // Each held connection is one header line further on, as a slow client keeps them alive.
  for (auto& c : held) c->send("1\r\nX-Drip: ");
  RawConnection ping(port_);
  ASSERT_TRUE(ping.send("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  ping.receive(std::chrono::milliseconds(2000));
  EXPECT_EQ(ping.status(), 200);
  EXPECT_EQ(ping.body(), "ok");
}

TEST_F(ReferenceServerHostileTest, ARequestThatDripsPastItsDeadlineIsCut) {
  ReferenceServerOptions options;
  options.request_deadline_ms = 300;
  start(options);
  RawConnection c(port_);
  ASSERT_TRUE(c.send("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  // A header line well inside any per-read time-out, again and again, until the server hangs up.
  bool cut = false;
  for (int line = 0; line < 150 && !cut; ++line) {
    cut = !c.send("X-Drip: " + std::to_string(line) + "\r\n") || c.closed_within(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(cut);
  EXPECT_NE(c.status(), 200);
}

TEST_F(ReferenceServerHostileTest, ARequestWithTooManyHeadersIsRefused) {
  start();
  std::string many = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (int i = 0; i < 1000; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
  std::string endless = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (int i = 0; i < 100000; ++i) endless += "X:\r\n";
  for (const std::string& head : {many, endless, "GET /ping HTTP/1.1\r\nX: " + std::string(40000, 'x') + "\r\n"}) {
    SCOPED_TRACE(head.size());
    RawConnection c(port_);
    c.send(head + "\r\n");
    c.receive(std::chrono::milliseconds(3000));
    EXPECT_EQ(c.status(), 431);
  }
  // A request with an ordinary number of headers is answered.
  std::string fine = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (int i = 0; i < 20; ++i) fine += "X-" + std::to_string(i) + ": 1\r\n";
  RawConnection ok(port_);
  ok.send(fine + "\r\n");
  ok.receive(std::chrono::milliseconds(3000));
  EXPECT_EQ(ok.status(), 200);
}

TEST_F(ReferenceServerHostileTest, AMalformedRequestIsAnsweredAndTheNextConnectionServed) {
  start();
  for (const char* garbage : {"NOT HTTP AT ALL\r\n\r\n", "GET /ping HTTP/1.1\r\nBroken header\r\n\r\n",
                              "POST /callback/a/b/c HTTP/1.1\r\nContent-Length: x\r\n\r\n"}) {
    SCOPED_TRACE(garbage);
    RawConnection c(port_);
    c.send(garbage);
    c.receive(std::chrono::milliseconds(3000));
    EXPECT_EQ(c.status(), 400);
  }
  RawConnection ping(port_);
  ping.send("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  ping.receive(std::chrono::milliseconds(3000));
  EXPECT_EQ(ping.status(), 200);
}

TEST_F(ReferenceServerHostileTest, LinksAreServedOnlyWhenTheyStayInTheFolder) {
  write("outside.json", R"({"secret":"outside"})");
  std::filesystem::create_symlink(root_ / "outside.json", root_ / "served" / "songs" / "out.json");
  std::filesystem::create_symlink("one.json", root_ / "served" / "songs" / "alias.json");
  // A linked folder that leads out is no way out either.
  std::filesystem::create_directories(root_ / "elsewhere");
  write("elsewhere/x.png", R"({"secret":"outside"})");
  std::filesystem::remove(root_ / "served" / "pictures");
  std::filesystem::create_symlink(root_ / "elsewhere", root_ / "served" / "pictures");
  start();
  const struct {
    std::string request;
    int status;
  } cases[] = {
      {"GET /songs/out.json", 404},
      {"GET /pictures/x.png", 404},
      {"GET /songs/alias.json", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    RawConnection connection(port_);
    connection.send(c.request + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    connection.receive(std::chrono::milliseconds(3000));
    EXPECT_EQ(connection.status(), c.status);
    EXPECT_EQ(connection.body().find("outside"), std::string::npos);
  }
  std::filesystem::remove(root_ / "served" / "songs" / "one.json");
  std::filesystem::create_symlink(root_ / "outside.json", root_ / "served" / "songs" / "one.json");
  RawConnection one(port_);
  one.send(callback_head(SECRET, "Content-Length: 38\r\n") + R"({"get_song_data":true,"song_id":"one"})");
  one.receive(std::chrono::milliseconds(3000));
  EXPECT_EQ(one.status(), 404);
  EXPECT_EQ(one.body().find("outside"), std::string::npos);
}

TEST_F(ReferenceServerHostileTest, ASecondServerCannotTakeAPortInUse) {
  start();
  ReferenceServer second({.root = (root_ / "served").string(), .key = KEY, .secret = SECRET});
  EXPECT_EQ(second.start("127.0.0.1", port_), 0);
  // The first still answers every request itself.
  for (int i = 0; i < 12; ++i) {
    RawConnection c(port_);
    c.send(callback_head(SECRET, "Content-Length: 38\r\n") + R"({"get_song_data":true,"song_id":"one"})");
    c.receive(std::chrono::milliseconds(3000));
    EXPECT_EQ(c.status(), 200);
  }
}

}  // namespace

namespace {

// A banner's picture named relative to the folder becomes an address under the server's own
// public address, whatever Host the client sent: an answer the game keeps and shows must not
// carry an address of the client's choosing.
TEST_F(ReferenceServerHostileTest, PictureAddressesComeFromTheServersOwnAddressNotTheHostHeader) {
  write("served/banners.json", R"([{"adsId":"home","url":"u","imageUrl":"pictures/b.png","text":"t"}])");
  const std::string body = R"({"get_banner_ads":true,"gameId":"g","adsId":"home"})";
  auto banner_with_host = [&](const std::string& host) {
    RawConnection c(port_);
    EXPECT_TRUE(c.send(std::string("POST /callback/") + KEY + "/SS/" + SECRET + " HTTP/1.1\r\n" + host +
                       "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                       body));
    c.receive(std::chrono::milliseconds(3000));
    EXPECT_EQ(c.status(), 200);
    return c.body();
  };
  const struct {
    const char* public_url;
    std::string expected;  // filled once the port is known
  } cases[] = {{"", ""}, {"https://games.example/tapfall/", "https://games.example/tapfall/pictures/b.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.public_url);
    server_.reset();
    ReferenceServerOptions options;
    options.public_url = c.public_url;
    start(options);
    const std::string expected =
        c.expected.empty() ? "http://127.0.0.1:" + std::to_string(port_) + "/pictures/b.png" : c.expected;
    EXPECT_EQ(server_->public_url() + "/pictures/b.png", expected);
    for (const std::string host : {"Host: evil.example:1\r\n", "Host: 127.0.0.1:1/x\"y\r\n", ""}) {
      SCOPED_TRACE(host);
      EXPECT_EQ(banner_with_host(host), R"({"url":"u","imageUrl":")" + expected + R"(","text":"t"})");
    }
  }
}

TEST_F(ReferenceServerHostileTest, APublicAddressThatIsNotHttpIsRefusedAtStart) {
  for (const char* url : {"ftp://games.example", "games.example", "http://", "http:///pictures",
                          "http://games.example/?q=1", "http://a b.example", "http://games.example/\"x"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(is_public_url(url));
    ReferenceServerOptions options;
    options.root = (root_ / "served").string();
    options.public_url = url;
    ReferenceServer server(options);
    EXPECT_EQ(server.start(), 0);
    EXPECT_NE(server.bind_error().find("not an http:// or https:// address"), std::string::npos);
  }
  EXPECT_TRUE(is_public_url("http://[::1]:8080"));
  EXPECT_TRUE(is_public_url("https://games.example/tapfall/"));
}

}  // namespace
