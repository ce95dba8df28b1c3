// A scripted hostile server on 127.0.0.1 against the downloads and the backend requests: each
// trick ends in a logged error and exactly one failed completion, nothing is written outside the
// data folder (nor, for a refused answer, inside it), and the frames go on.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/log/log.h"
#include "remote/GSHelper.h"
#include "remote/ImageDownloader.h"
#include "support/remote_world.h"

namespace {

// Accepts every check, so a test sees whether the check is reached rather than what it says.
class AcceptAll : public ISongDataCheck {
 public:
  bool IsPlayableSongData(std::string_view, const std::string&, std::string*) const override { return true; }
};

class HostileServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Handlers that never finish must still end with the test: each waits on this.
    auto hold = [this] {
      std::unique_lock lock(mutex_);
      // The condition is tested before waiting, so a request that arrives after the release passes
      // straight through. The 10 seconds are far longer than the half-second timeouts set below,
      // so the client gives up first.
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
    };
    server_.Get("/never", [hold](const httplib::Request&, httplib::Response& res) {
      hold();
      res.set_content("late", "text/plain");
    });
    server_.Post(R"(/callback/.*)", [this, hold](const httplib::Request&, httplib::Response& res) {
      // backend_ is either a mode or a body: "never" and "status500" choose a behaviour, and any
      // other text is sent back as it stands.
      if (backend_ == "never") hold();
      if (backend_ == "status500") {
        res.status = 500;
        // The body is shaped like song data and the installed check accepts everything, so the
        // status is what has to make this answer fail.
        res.set_content(R"({"songName":"x","num_note":3,"track_1":[]})", "application/json");
        return;
      }
      res.set_content(backend_, "application/json");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // One byte about every 50 ms means the connection is never quiet for half a second. A limit
      // on silence alone would not end this download; about ten bytes arrive before a half-second
      // limit on the whole transfer does.
      res.set_chunked_content_provider("image/png", [this](size_t, httplib::DataSink& sink) {
        // The sleep comes before the lock, so the mutex is free for TearDown to set release_.
        // Returning false then ends the stream.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard lock(mutex_);
        if (release_) return false;
        return sink.write("x", 1);
      });
    });
    server_.Get("/gigabyte", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("image/png", [](size_t offset, httplib::DataSink& sink) {
        // offset counts the bytes already sent. The stream ends at 1 << 30 = 1,073,741,824 bytes,
        // which is 16,384 chunks of 65,536, all written from one shared buffer.
        if (offset >= (1u << 30)) {
          sink.done();
          return true;
        }
        static const std::string chunk(64 * 1024, 'x');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // The handler reads secret_ when a request comes in, which is why the path can be filled in
    // further down.
    server_.Get("/to-file",
                [this](const httplib::Request&, httplib::Response& res) { res.set_redirect("file://" + secret_); });
    server_.Get("/not-a-picture", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>this is no picture</html>", "image/png");
    });
    // Binding comes before the thread starts, so port_ is known to url() at once. The loop below
    // then waits until the server is listening, so that no test sends a request too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    secret_ = world_->root() + "/outside/secret.txt";
    RemoteWorld::writeFile(secret_, "local only");
    RemoteSettings::DOWNLOAD_TIMEOUT_SECONDS = 0.5;
    RemoteSettings::BACKEND_TIMEOUT_SECONDS = 0.5;
    SecretSettings::set(RemoteSettings::BACKEND_URL, url(""));
    GSHelper::SetSongDataCheck(&accept_);
  }
  void TearDown() override {
    {
      // release_ changes under the mutex and the notify follows, so no handler can check the flag
      // and then miss the wake-up. The held handlers have to return for the server thread to
      // finish, and join() can only return after stop().
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    world_.reset();
    server_.stop();
    thread_.join();
    // accept_ is a member of the fixture, so the pointer to it is withdrawn before the fixture
    // goes away.
    GSHelper::SetSongDataCheck(nullptr);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Runs `start`, steps frames until its completion arrives, then a few more; the completion
  // must come exactly once.
  template <class T>
  std::optional<T> complete(const std::function<void(std::function<void(T)>)>& start) {
    // It stays empty if no completion comes, so comparing with std::optional(false) tells a
    // reported failure from silence.
    std::optional<T> got;
    int calls = 0;
    start([&](T value) {
      got = std::move(value);
      ++calls;
    });
    EXPECT_TRUE(world_->stepUntil([&] { return calls > 0; }, 20));
    // The extra frames give a second completion time to arrive and be counted.
    world_->engine().step_frames(5);
    EXPECT_EQ(calls, 1);
    return got;
  }

  std::vector<std::string> dataFiles() const {
    std::vector<std::string> out;
    // The preferences store and its side files, whose names start with "prefs.db-", are expected
    // here and left out. A file such as "data/a.png" would be listed.
    for (const std::string& f : world_->files())
      if (f.starts_with("data/") && f != "data/prefs.db" && !f.starts_with("data/prefs.db-")) out.push_back(f);
    return out;
  }

  // Held by pointer so that TearDown can end the world while the server is still running.
  std::unique_ptr<RemoteWorld> world_ = std::make_unique<RemoteWorld>();
  AcceptAll accept_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string secret_;
  std::string backend_ = "{}";
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

TEST_F(HostileServerTest, EveryBadDownloadFailsOnceWritesNothingAndTheFramesGoOn) {
  struct Case {
    const char* name;
    std::string address;
    const char* type;
    const char* path;
  };
  const Case cases[] = {
      {"never answers", url("/never"), "image", "a.png"},
      {"slow, byte by byte", url("/slow"), "image", "b.png"},
      {"sends a gigabyte", url("/gigabyte"), "json", "c.json"},
      {"redirects to a local file", url("/to-file"), "json", "d.json"},
      {"sends a picture that is not one", url("/not-a-picture"), "image", "e.png"},
      {"an id that leaves the folder", url("/not-a-picture"), "json", "../x"},
      {"a local file given as the address", "file://" + secret_, "json", "f.json"},
      {"a save type nobody knows", url("/not-a-picture"), "text", "g.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture logs;
    const auto framesBefore = world_->engine().clock().frame_count();
    auto ok = complete<bool>([&](auto done) { ImageDownloader::download(c.address, c.path, c.type, done); });
    EXPECT_EQ(ok, std::optional(false));
    EXPECT_GE(logs.count_level(engine::LogLevel::ERROR), 1);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dataFiles().empty()) << dataFiles().front();
    EXPECT_GT(world_->engine().clock().frame_count(), framesBefore);
  }
  // From the data folder "../x" leads to the world's root, where dataFiles() does not look, so
  // that place is checked by itself.
  EXPECT_FALSE(std::filesystem::exists(world_->root() + "/x"));
}

TEST_F(HostileServerTest, PictureLoadsIntoMemoryFailWithNothing) {
  for (const std::string& address : {url("/not-a-picture"), url("/gigabyte"), "file://" + secret_}) {
    SCOPED_TRACE(address);
    engine::LogCapture logs;
    auto picture = complete<std::shared_ptr<const engine::RgbaImage>>(
        [&](auto done) { ImageDownloader::LoadImgFromURL(address, done); });
    // There are two layers: the outer optional says that the completion came, and the null pointer
    // inside it says that there is no picture.
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(*picture, nullptr);
    EXPECT_GE(logs.count_level(engine::LogLevel::ERROR), 1);
  }
}

TEST_F(HostileServerTest, BackendAnswersThatCannotBeTrustedReportFailure) {
  struct Case {
    const char* name;
    const char* answer;
    const char* songId;
  };
  const Case cases[] = {
      {"never answers", "never", "song"},
      {"an error status with a chart for a body", "status500", "song"},
      {"no such function", R"({"error":"No have function"})", "song"},
      {"an empty answer", "", "song"},
      {"an id that leaves the folder", R"({"songName":"x"})", "../x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend_ = c.answer;
    engine::LogCapture logs;
    auto ok = complete<bool>([&](auto done) { GSHelper::Instance()->RQGetSongData(c.songId, done); });
    EXPECT_EQ(ok, std::optional(false));
    // Errors and warnings are added together, so a line at either level is enough.
    EXPECT_GE(logs.count_level(engine::LogLevel::ERROR) + logs.count_level(engine::LogLevel::WARNING), 1);
    EXPECT_TRUE(dataFiles().empty()) << dataFiles().front();
  }
  // Each answer is put to both the banner request and the all-songs request. "{}" is valid JSON
  // with no fields, and it too must give no banner and a failed store.
  for (const char* answer : {"never", "status500", "[1, 2]", "not json", "{}"}) {
    SCOPED_TRACE(answer);
    backend_ = answer;
    auto banner =
        complete<std::optional<BannerData>>([&](auto done) { GSHelper::Instance()->RQGetAdsData("game", "ad", done); });
    ASSERT_TRUE(banner.has_value());
    EXPECT_FALSE(banner->has_value());
    auto all = complete<bool>([&](auto done) { GSHelper::Instance()->RQGetAllSongData(1, 0, done); });
    EXPECT_EQ(all, std::optional(false));
  }
  // RQGetSongData is given a bare id, so the file to look for outside the folder is "x.json", not
  // "x" as in the download test.
  EXPECT_FALSE(std::filesystem::exists(world_->root() + "/x.json"));
}

TEST_F(HostileServerTest, TheSecretIsInNoLogLineWhateverFails) {
  engine::LogCapture logs;
  backend_ = "never";
  complete<bool>([&](auto done) { GSHelper::Instance()->RQGetSongData("song", done); });
  backend_ = "status500";
  complete<bool>([&](auto done) { GSHelper::Instance()->RQGetSongData("song", done); });
  // Port 1 is not the test server's port, so this request fails without reaching a handler.
  // Together with the timeout and the status 500 above, that makes three different ways to fail.
  SecretSettings::set(RemoteSettings::BACKEND_URL, "http://127.0.0.1:1");
  complete<bool>([&](auto done) { GSHelper::Instance()->RQGetSongData("song", done); });
  // Without any entries the loop below would pass while checking nothing.
  ASSERT_FALSE(logs.entries().empty());
  for (const auto& entry : logs.entries()) {
    EXPECT_EQ(entry.message.find(RemoteSettings::backendSecret()), std::string::npos) << entry.message;
    // The backend requests go to paths under "/callback/", so finding that text would mean a
    // request address had been logged.
    EXPECT_EQ(entry.message.find("/callback/"), std::string::npos) << entry.message;
  }
}

}  // namespace
