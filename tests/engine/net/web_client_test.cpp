/*
 * Runs WebClient against a real HTTP server on the loopback interface and checks what its
 * callbacks, log lines and counters report. The fixture starts the server on a thread of its own;
 * a test starts requests, the client's worker posts results into queue_, and callbacks run when
 * the test's thread drains that queue. A Gate lets a test hold a handler in the middle of a
 * request, so cancelling, timeouts and destruction can be tried at a known moment. The handlers
 * share atomic counters with the tests, which show what reached the server and how much it sent.
 */
#include "engine/net/web_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/log/log.h"
#include "support/temp_data_folder.h"

namespace engine {
namespace {

// A 2x2 RGBA picture: red, half-transparent green / blue, transparent white.
const std::uint8_t TINY_PNG[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06,
                                 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44,
                                 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x18,
                                 0x80, 0x34, 0x08, 0x30, 0x00, 0x00, 0x43, 0xd3, 0x08, 0x79, 0x78, 0xce, 0x21,
                                 0xcc, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Holds a handler until the test lets it go (or a few seconds pass, so a failing test still ends).
class Gate {
 public:
  // entered_ is set before the wait, so a test that sees entered() knows the handler has arrived
  // and is held, or soon will be. Once the gate is open it stays open, and later calls return at
  // once.
  void pass() {
    entered_ = true;
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(5), [this] { return open_; });
  }
  void open() {
    {
      // The flag changes under the mutex, so a waiter that has just found it false cannot miss the
      // notification before it goes to sleep.
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  bool entered() const { return entered_; }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
  // Atomic because the test polls it without taking the mutex while a server thread sets it.
  std::atomic<bool> entered_{false};
};

// Waits without draining, for at most a few seconds.
bool wait_for(const std::function<bool()>& condition) {
  // 2500 rounds of 2 ms give at least 5 seconds. The check after the loop catches a condition that
  // came true during the last sleep.
  for (int i = 0; i < 2500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

// A port that was just in use and is closed again, so connecting to it is refused.
int closed_port() {
  httplib::Server probe;
  const int port = probe.bind_to_any_port("127.0.0.1");
  // Returns 0 when no port could be had, so callers assert a positive result before using it.
  if (port <= 0) return 0;
  // The socket only closes when a running server stops; a merely bound one keeps accepting.
  std::thread run([&] { probe.listen_after_bind(); });
  if (!wait_for([&] { return probe.is_running(); })) {
    run.detach();  // cannot happen in practice; better a leaked thread than a hung test
    return 0;
  }
  probe.stop();
  // The thread uses probe by reference, so it has to end before this function returns.
  run.join();
  return port;
}

// Gives each test a fresh queue, client, server and gate. Handlers run on server threads, so
// whatever they share with a test is atomic or guarded by the gate's mutex.
class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
      // Counted so that a test can prove that a refused request never got here; /echo counts in
      // the same way.
      ++hits_;
      res.set_header("X-Greeting", "hi");
      res.set_content("hello there", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("it broke", "text/plain");
    });
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits_;
      res.set_header("X-Method", req.method);
      res.set_header("X-Seen-Token", req.get_header_value("X-Token"));
      res.set_header("X-Seen-Type", req.get_header_value("Content-Type"));
      res.set_content(req.body, "application/octet-stream");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Blocks until the test opens the gate, or for the gate's 5 seconds.
      gate_.pass();
      res.set_content("late", "text/plain");
    });
    // 400 of an announced 1000 bytes, then nothing until the gate opens.
    server_.Get("/halfway", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The provider is called again with the offset reached so far: at
                                 // 0 it writes 400 bytes, at 400 it waits for the gate and then
                                 // writes the other 600, which makes the announced 1000.
                                 if (offset >= 400) gate_.pass();
                                 const std::string part(offset < 400 ? 400 : 600, 'x');
                                 return sink.write(part.data(), part.size());
                               });
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1000, 'x'), "text/plain");
    });
    // No Content-Length, so only counting what arrives can catch an over-long body.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        // Ten chunks of 100 bytes bring the offset to 1000; done() then ends the chunked body.
        if (offset >= 1000) {
          sink.done();
          return true;
        }
        const std::string chunk(100, 'x');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // A 1 GB answer in chunks: only counting what arrives can stop it, and the count of what the
    // server managed to hand over shows where the client stopped reading.
    server_.Get("/gigabyte", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
        // 1 << 30 bytes in chunks of 64 KiB would take 16384 calls to get here.
        if (offset >= (1u << 30)) {
          sink.done();
          return true;
        }
        static const std::string chunk(64 * 1024, 'x');
        // A failed write means that the client has gone. Returning false ends the answer, and that
        // chunk is not added to sent_.
        if (!sink.write(chunk.data(), chunk.size())) return false;
        sent_ += chunk.size();
        return true;
      });
    });
    server_.Get("/picture", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(reinterpret_cast<const char*>(TINY_PNG), sizeof(TINY_PNG)), "image/png");
    });
    server_.Get("/not-a-picture", [](const httplib::Request&, httplib::Response& res) {
      // The content type claims a picture but the bytes are none, so a decoder has to judge by the
      // content.
      res.set_content("<html>sorry</html>", "image/png");
    });
    server_.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/to-file",
                [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(file_url(secret_file_)); });

    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // The socket already listens, so requests queue up even before the accept loop runs.
    server_thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the accept loop has started does nothing, and the loop would then run for
    // ever; a test that never reaches the server must still be able to stop it.
    ASSERT_TRUE(wait_for([this] { return server_.is_running(); }));

    // Set after the server has started, which works because the /to-file handler reads the member
    // when a request comes in, not when it is registered.
    secret_file_ = temp_path("secret");
    std::ofstream(secret_file_, std::ios::binary) << "local only";
  }

  void TearDown() override {
    // Opened first, so that a handler still held does not make the steps below wait out the gate's
    // 5 seconds.
    gate_.open();
    client_.reset();
    server_.stop();
    // Not joinable when SetUp gave up before starting the thread, or when the test has already
    // stopped the server and joined it itself.
    if (server_thread_.joinable()) server_thread_.join();
  }

  // In the test's own folder: ctest runs each test in a process of its own, side by side, and
  // one test's clean-up must not remove the file another is reading.
  std::filesystem::path temp_path(const std::string& stem) const { return folder_ / (stem + ".bin"); }
  static std::string file_url(const std::filesystem::path& path) {
    return "file://" + std::filesystem::absolute(path).string();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Sends one request and drains until its answer arrives (bounded).
  std::optional<WebResponse> fetch(const WebRequest& request, bool post = false) {
    // Stays empty if the answer does not come before drain_until gives up, so tests assert the
    // result before they look into it.
    std::optional<WebResponse> got;
    auto on_done = [&got](const WebResponse& r) { got = r; };
    if (post) client_->post(request, on_done);
    else client_->get(request, on_done);
    drain_until(queue_, [&] { return got.has_value(); });
    return got;
  }

  // Declared before client_, which is built with a reference to it; members are destroyed in
  // reverse order, so the queue also outlives the client.
  MainQueue queue_;
  std::unique_ptr<WebClient> client_ = std::make_unique<WebClient>(queue_);
  httplib::Server server_;
  std::thread server_thread_;
  int port_ = 0;
  Gate gate_;
  std::atomic<int> hits_{0};
  std::atomic<std::size_t> sent_{0};
  const testsupport::TempFolder folder_{"net"};
  std::filesystem::path secret_file_;
};

/* ANSWERS */

TEST_F(WebClientTest, GetDeliversStatusBodyAndHeaders) {
  auto r = fetch({.url = url("/hello")});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->done);
  EXPECT_TRUE(r->ok());
  EXPECT_EQ(r->error, WebError::NONE);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "hello there");
  EXPECT_EQ(r->bytes().size(), 11u);
  // The server sent X-Greeting, so finding it in lower case shows that header names are matched
  // without regard to case. An absent header gives a null pointer.
  ASSERT_NE(r->header("x-greeting"), nullptr);
  EXPECT_EQ(*r->header("x-greeting"), "hi");
  EXPECT_EQ(r->header("X-Absent"), nullptr);
  EXPECT_EQ(client_->in_flight(), 0u);
}

// A 404 or 500 is still a full HTTP exchange: error stays NONE and the body is kept, while ok() is
// false. Code that looks at error alone would take these for successes.
TEST_F(WebClientTest, HttpErrorStatusesAreCompletedRequestsNotTransportErrors) {
  struct Case {
    const char* path;
    long status;
    const char* body;
  };
  for (const Case& c : {Case{"/missing", 404, "no such thing"}, Case{"/broken", 500, "it broke"}}) {
    SCOPED_TRACE(c.path);
    auto r = fetch({.url = url(c.path)});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, WebError::NONE);
    EXPECT_TRUE(r->error_text.empty());
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->body, c.body);
    EXPECT_FALSE(r->ok());
  }
}

// Nothing listens on the port, so there is no HTTP answer to take a status from and it stays 0.
// The failure is also logged with the name of its error.
TEST_F(WebClientTest, RefusedConnectionIsTransportErrorWithoutStatus) {
  const int free_port = closed_port();
  ASSERT_GT(free_port, 0);
  LogCapture logs;
  auto r = fetch({.url = "http://127.0.0.1:" + std::to_string(free_port) + "/hello"});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, WebError::CONNECT);
  EXPECT_EQ(r->status, 0);
  EXPECT_FALSE(r->error_text.empty());
  EXPECT_FALSE(r->ok());
  EXPECT_TRUE(logs.has(LogLevel::ERROR, "CONNECT"));
}

TEST_F(WebClientTest, PostSendsRawBodyAndHeaders) {
  // The length is given because the first byte is zero and would otherwise end the string at once:
  // 3 raw bytes, a space, 6 letters and the line end make 12.
  const std::string body("\x00\x01\xff binary\r\n", 12);
  auto r = fetch({.url = url("/echo"),
                  .headers = {{"Content-Type", "application/octet-stream"}, {"X-Token", "abc123"}},
                  .body = body},
                 true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, body);
  ASSERT_NE(r->header("X-Method"), nullptr);
  EXPECT_EQ(*r->header("X-Method"), "POST");
  EXPECT_EQ(*r->header("X-Seen-Token"), "abc123");
  EXPECT_EQ(*r->header("X-Seen-Type"), "application/octet-stream");
}

TEST_F(WebClientTest, HeaderThatCouldForgeOthersIsRefusedAndNothingIsSent) {
  // Line breaks in a value or a name, a colon in a name, and an empty name. Written out as they
  // are, the first and third would add a header line of their own.
  const std::pair<std::string, std::string> bad_headers[] = {{"X-Token", "a\r\nX-Injected: 1"},
                                                             {"X-Token", "a\nb"},
                                                             {"X-Forged: 1\r\nX-Token", "a"},
                                                             {"Bad:Name", "v"},
                                                             {"", "v"}};
  for (const auto& header : bad_headers) {
    SCOPED_TRACE(header.first + " = " + header.second);
    LogCapture logs;
    auto r = fetch({.url = url("/echo"), .headers = {header}, .body = "x"}, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, WebError::BAD_REQUEST);
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "BAD_REQUEST"));
  }
  // /echo counts each call, so zero after all five cases shows that the refusal came before
  // anything was sent.
  EXPECT_EQ(hits_.load(), 0);
}

TEST_F(WebClientTest, HttpsToAPlainServerIsATlsErrorNotAStatus) {
  LogCapture logs;
  // The TCP connection succeeds, since the port is the plain server's; it is the handshake that
  // fails. The error must therefore be TLS and not CONNECT.
  auto r = fetch({.url = "https://127.0.0.1:" + std::to_string(port_) + "/hello"});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, WebError::TLS);
  EXPECT_EQ(r->status, 0);
  EXPECT_TRUE(logs.has(LogLevel::ERROR, "TLS"));
}

/* LIMITS */

TEST_F(WebClientTest, ProgressCountsWhatHasArrivedOfTheAnnouncedLengthUntilTheCallbackRuns) {
  std::optional<WebResponse> got;
  const RequestId id = client_->get({.url = url("/halfway")}, [&got](const WebResponse& r) { got = r; });
  ASSERT_TRUE(client_->progress(id));
  // Reading through progress(id) without a check is fine here: nothing drains the queue, so the
  // request stays undelivered and keeps its progress. 400 is the part that /halfway sends before
  // it waits.
  ASSERT_TRUE(wait_for([&] { return client_->progress(id)->received == 400; }));
  EXPECT_EQ(client_->progress(id)->announced, 1000u);
  EXPECT_FALSE(got);
  gate_.open();
  ASSERT_TRUE(drain_until(queue_, [&] { return got.has_value(); }));
  EXPECT_EQ(got->body.size(), 1000u);
  EXPECT_FALSE(client_->progress(id)) << "a delivered request has no progress to read";
  // An id that was never handed out gives an empty result too.
  EXPECT_FALSE(client_->progress(id + 100));
  // A cancelled one has none either.
  const RequestId other = client_->get({.url = url("/slow")}, [](const WebResponse&) {});
  ASSERT_TRUE(client_->progress(other));
  client_->cancel(other);
  EXPECT_FALSE(client_->progress(other));
}

TEST_F(WebClientTest, SlowAnswerPastTimeoutIsTransportTimeout) {
  LogCapture logs;
  // The handler is held until the next line opens the gate, far beyond 0.3 seconds, so the answer
  // cannot win the race.
  auto r = fetch({.url = url("/slow"), .timeout_seconds = 0.3});
  gate_.open();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, WebError::TIMEOUT);
  EXPECT_EQ(r->status, 0);
  EXPECT_TRUE(r->body.empty());
  EXPECT_TRUE(logs.has(LogLevel::ERROR, "TIMEOUT"));
}

// /big announces its length while /big-chunked does not, so the limit has to hold both for an
// announced size and for counted bytes. At 999 the 1000-byte body is one byte too long, and the
// caller gets no part of it.
TEST_F(WebClientTest, BodyOverLimitIsRefusedNotTruncated) {
  for (const char* path : {"/big", "/big-chunked"}) {
    SCOPED_TRACE(path);
    LogCapture logs;
    auto r = fetch({.url = url(path), .max_body_bytes = 999});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, WebError::BODY_TOO_LARGE);
    EXPECT_NE(r->error_text.find("body too large"), std::string::npos);
    // The server did answer 200, but a refused body leaves the status at 0, as with the transport
    // errors.
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->body.empty());
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "body too large"));

    // Exactly at the limit is fine.
    auto at_limit = fetch({.url = url(path), .max_body_bytes = 1000});
    ASSERT_TRUE(at_limit);
    EXPECT_TRUE(at_limit->ok()) << at_limit->error_text;
    EXPECT_EQ(at_limit->body.size(), 1000u);
  }
}

TEST_F(WebClientTest, ChunkedGigabyteStopsBeingReadAtTheLimit) {
  // 1 MiB, against the 1024 MiB the server is ready to send. The timeout of 20 seconds is generous
  // so that the size limit, not the clock, ends the request.
  constexpr std::size_t LIMIT = 1u << 20;
  LogCapture logs;
  auto r = fetch({.url = url("/gigabyte"), .timeout_seconds = 20, .max_body_bytes = LIMIT});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, WebError::BODY_TOO_LARGE);
  EXPECT_TRUE(r->body.empty());
  // The capacity is checked as well as the size: an emptied string could still hold on to a large
  // buffer.
  EXPECT_EQ(r->body.capacity() <= LIMIT, true);
  // Socket buffers may hold a few megabytes more than was read; reading on would be hundreds.
  server_.stop();
  // Joined before sent_ is read, so no handler is still adding to it. TearDown then finds the
  // thread no longer joinable and skips its own join.
  server_thread_.join();
  EXPECT_LT(sent_.load(), LIMIT + (32u << 20)) << "the client kept reading past its limit";
}

/* PICTURES */

TEST_F(WebClientTest, PictureIsDecodedToRgba) {
  auto r = fetch({.url = url("/picture"), .decode_picture = true});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok()) << r->error_text;
  ASSERT_TRUE(r->picture);
  EXPECT_EQ(r->picture->width, 2);
  EXPECT_EQ(r->picture->height, 2);
  // Row by row from the top left, 4 bytes a pixel. The last pixel keeps its white although its
  // alpha is 0, so colours must not be multiplied by alpha.
  const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0};
  EXPECT_EQ(r->picture->rgba, expected);
}

// Here the transfer itself worked, so status and body stay available next to the error, unlike a
// body over the limit, which is dropped.
TEST_F(WebClientTest, UndecodablePictureIsReportedWithStatusAndBodyKept) {
  LogCapture logs;
  auto r = fetch({.url = url("/not-a-picture"), .decode_picture = true});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, WebError::BAD_PICTURE);
  EXPECT_FALSE(r->ok());
  EXPECT_FALSE(r->picture);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "<html>sorry</html>");
  EXPECT_TRUE(logs.has(LogLevel::ERROR, "BAD_PICTURE"));
}

// The body of /missing is plain text, so an attempt to decode it would have given BAD_PICTURE
// instead of NONE.
TEST_F(WebClientTest, ErrorStatusIsNotDecodedAsPicture) {
  auto r = fetch({.url = url("/missing"), .decode_picture = true});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, WebError::NONE);
  EXPECT_EQ(r->status, 404);
  EXPECT_FALSE(r->picture);
}

/* ADDRESSES */

TEST_F(WebClientTest, FileAddressReadsLocalFile) {
  auto r = fetch({.url = file_url(secret_file_)});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok()) << r->error_text;
  // A file has no HTTP status, yet ok() is true, so success for file addresses cannot be read from
  // the status.
  EXPECT_EQ(r->status, 0);
  EXPECT_EQ(r->body, "local only");

  LogCapture logs;
  auto missing = fetch({.url = file_url(temp_path("never_written"))});
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->error, WebError::FILE_UNREADABLE);
  EXPECT_FALSE(missing->ok());
  EXPECT_TRUE(logs.has(LogLevel::ERROR, "FILE_UNREADABLE"));
}

TEST_F(WebClientTest, RedirectsFollowHttpButNeverLeadToLocalFiles) {
  auto followed = fetch({.url = url("/to-hello")});
  ASSERT_TRUE(followed);
  // The status and body are those of the final address, not of the redirect.
  EXPECT_EQ(followed->status, 200);
  EXPECT_EQ(followed->body, "hello there");

  LogCapture logs;
  // The same file can be read when it is asked for directly, as the test above shows, so it is the
  // redirect that is refused here.
  auto r = fetch({.url = url("/to-file")});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, WebError::BAD_ADDRESS);
  EXPECT_EQ(r->body.find("local only"), std::string::npos);
  EXPECT_TRUE(logs.has(LogLevel::ERROR, "BAD_ADDRESS"));
}

TEST_F(WebClientTest, SchemesOtherThanHttpHttpsFileAreRefused) {
  // Both addresses point at the running server's port and at a counted path, so a request that got
  // through as HTTP would show in hits_.
  for (const std::string& address : {"ftp://127.0.0.1:" + std::to_string(port_) + "/hello",
                                     "dict://127.0.0.1:" + std::to_string(port_) + "/hello"}) {
    SCOPED_TRACE(address);
    LogCapture logs;
    auto r = fetch({.url = address});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, WebError::BAD_ADDRESS);
    EXPECT_TRUE(logs.has(LogLevel::ERROR, "BAD_ADDRESS"));
  }
  EXPECT_EQ(hits_.load(), 0);
}

TEST_F(WebClientTest, AnAnswerThatIsNotHttpIsATransferErrorNotABadAddress) {
  // A raw socket that answers any request with bytes that are no HTTP at all.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname below reads back which it was, in network
  // byte order.
  addr.sin_port = 0;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Listening starts before the thread does, so a client that connects before accept is reached
  // waits in the backlog instead of being refused.
  ASSERT_EQ(::listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const int garbage_port = ntohs(addr.sin_port);
  std::thread garbage([fd] {
    const int c = ::accept(fd, nullptr, nullptr);
    if (c < 0) return;
    // The request is read before the reply goes out, because closing a socket with unread input
    // can reset the connection and lose the reply.
    char buf[1024];
    (void)::recv(c, buf, sizeof buf, 0);
    // Sent without the terminating zero, hence the size less one.
    const char reply[] = "\x01\x02 this is not a web server \xff\r\n\r\n";
    (void)::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
    ::shutdown(c, SHUT_RDWR);
    ::close(c);
  });
  LogCapture logs;
  auto r = fetch({.url = "http://127.0.0.1:" + std::to_string(garbage_port) + "/x", .timeout_seconds = 5});
  // The thread still uses fd for accept, so it is joined before the socket is closed.
  garbage.join();
  ::close(fd);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->error, WebError::TRANSFER) << web_error_name(r->error) << ": " << r->error_text;
  EXPECT_EQ(r->status, 0);
}

TEST(WebClientAddresses, LoopbackIpsAreRecognisedAndNothingElse) {
  // The whole 127.x.x.x range counts as loopback, and so does an IPv4 loopback address mapped into
  // IPv6.
  for (const char* ip : {"127.0.0.1", "127.1.2.3", "::1", "::ffff:127.0.0.1"}) EXPECT_TRUE(is_loopback_ip(ip)) << ip;
  for (const char* ip : {"", "10.0.0.1", "192.168.1.1", "1.127.0.0", "::2", "::ffff:10.0.0.1", "fe80::1"})
    EXPECT_FALSE(is_loopback_ip(ip)) << ip;
}

TEST(WebClientAddresses, LoggableAddressKeepsSchemeAndHostOnly) {
  // User name, password, path and query all go, since each can carry a secret; the port stays.
  EXPECT_EQ(loggable_address("https://user:pw@host.example:8443/callback/KEY/SS/SECRET?x=1"),
            "https://host.example:8443");
  EXPECT_EQ(loggable_address("http://127.0.0.1:80"), "http://127.0.0.1:80");
  // The host part ends at the first slash, so the @ in the path does not make b the host.
  EXPECT_EQ(loggable_address("http://h/a@b/c"), "http://h");
}

TEST_F(WebClientTest, LogNameReplacesTheAddressInLogLines) {
  const int free_port = closed_port();
  ASSERT_GT(free_port, 0);
  LogCapture logs;
  auto r = fetch(
      {.url = "http://127.0.0.1:" + std::to_string(free_port) + "/callback/SECRETPATH", .log_name = "backend call"});
  ASSERT_TRUE(r);
  // Exactly one ERROR line means the failure is not reported a second time, perhaps with the full
  // address. It also makes sure that front() has an entry to return.
  ASSERT_EQ(logs.count_level(LogLevel::ERROR), 1);
  const std::string& line = logs.entries().front().message;
  EXPECT_NE(line.find("backend call"), std::string::npos) << line;
  EXPECT_EQ(line.find("SECRETPATH"), std::string::npos) << line;
}

TEST_F(WebClientTest, LoggedFailureLeavesOutQueryAndUserName) {
  const int free_port = closed_port();
  ASSERT_GT(free_port, 0);
  LogCapture logs;
  auto r = fetch({.url = "http://user:pw@127.0.0.1:" + std::to_string(free_port) + "/PATHSECRET?key=SECRET"});
  ASSERT_TRUE(r);
  ASSERT_EQ(logs.count_level(LogLevel::ERROR), 1);
  const std::string& line = logs.entries().front().message;
  // One search covers both places, because PATHSECRET in the path contains SECRET as well.
  EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
  EXPECT_EQ(line.find("pw"), std::string::npos) << line;
  EXPECT_NE(line.find("127.0.0.1"), std::string::npos) << line;
}

/* DELIVERY */

TEST_F(WebClientTest, CallbackRunsOnALaterDrainOnly) {
  int calls = 0;
  client_->get({.url = file_url(secret_file_)}, [&](const WebResponse&) { ++calls; });
  EXPECT_EQ(calls, 0);
  // The request counts as in flight until its callback has run, even while its result is already
  // waiting in the queue.
  EXPECT_EQ(client_->in_flight(), 1u);
  // The result is waiting in the queue, yet nothing runs until the main thread drains.
  ASSERT_TRUE(wait_for([&] { return !queue_.empty(); }));
  EXPECT_EQ(calls, 0);
  queue_.drain();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client_->in_flight(), 0u);
}

TEST_F(WebClientTest, RequestStartedInsideACallbackAnswersInALaterDrain) {
  int inner_calls = 0;
  bool outer_done = false;
  client_->get({.url = file_url(secret_file_)}, [&](const WebResponse&) {
    client_->get({.url = file_url(secret_file_)}, [&](const WebResponse&) { ++inner_calls; });
    // Let the worker finish and post the inner result while this drain is still running.
    wait_for([&] { return !queue_.empty(); });
    outer_done = true;
  });
  ASSERT_TRUE(drain_until(queue_, [&] { return outer_done; }));
  // The inner result was posted while the outer callback ran. A drain that went on until the queue
  // was empty would have delivered it too, and callbacks that start new requests could then keep
  // it busy without end.
  EXPECT_EQ(inner_calls, 0);
  queue_.drain();
  EXPECT_EQ(inner_calls, 1);
}

TEST_F(WebClientTest, CancelledRequestNeverCallsBack) {
  bool slow_called = false;
  const RequestId slow = client_->get({.url = url("/slow")}, [&](const WebResponse&) { slow_called = true; });
  // Waits until the handler is held, so the cancel meets a request under way and not one still
  // waiting to be sent.
  ASSERT_TRUE(wait_for([&] { return gate_.entered(); }));
  client_->cancel(slow);
  client_->cancel(slow);  // twice is harmless
  client_->cancel(9999);  // so is an id never handed out
  EXPECT_EQ(client_->in_flight(), 0u);
  gate_.open();
  // Another request through the same worker proves it moved on past the cancelled one.
  auto after = fetch({.url = url("/hello")});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  // One more drain, so that a late result of the cancelled request would have its chance to call
  // back.
  queue_.drain();
  EXPECT_FALSE(slow_called);
}

TEST_F(WebClientTest, WaitingForResultsLeavesEveryAnswerReadyForTheNextDrain) {
  int answered = 0;
  client_->get({.url = file_url(secret_file_)}, [&](const WebResponse&) { ++answered; });
  client_->get({.url = url("/hello")}, [&](const WebResponse&) { ++answered; });
  // Waits for both answers, one from a file and one from the server, without running any callback
  // itself.
  ASSERT_TRUE(client_->wait_for_results(10));
  EXPECT_EQ(answered, 0) << "results wait in the queue until it is drained";
  queue_.drain();
  EXPECT_EQ(answered, 2);

  // A request held by the server keeps the wait from returning true; a cancelled one does not.
  const RequestId slow = client_->get({.url = url("/slow")}, [](const WebResponse&) {});
  ASSERT_TRUE(wait_for([&] { return gate_.entered(); }));
  // The gate is still shut, so the wait has to give up after 0.05 seconds and report false.
  EXPECT_FALSE(client_->wait_for_results(0.05));
  client_->cancel(slow);
  EXPECT_TRUE(client_->wait_for_results(10));
  gate_.open();
}

TEST_F(WebClientTest, DestroyingClientWithRequestInFlightNeverCallsBack) {
  bool called = false;
  client_->get({.url = url("/slow")}, [&](const WebResponse&) { called = true; });
  ASSERT_TRUE(wait_for([&] { return gate_.entered(); }));
  // Destroyed while the handler is still held, so the answer has not been sent yet.
  client_.reset();
  gate_.open();
  // The worker has been joined, so nothing more can arrive.
  queue_.drain();
  EXPECT_FALSE(called);
}

TEST_F(WebClientTest, DestroyingClientDropsResultsAlreadyQueued) {
  bool called = false;
  client_->get({.url = file_url(secret_file_)}, [&](const WebResponse&) { called = true; });
  // Unlike the test above, the result is already in the queue when the client goes. The queue
  // lives on, so its entry must do nothing when drained.
  ASSERT_TRUE(wait_for([&] { return !queue_.empty(); }));
  client_.reset();
  queue_.drain();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
