/*
 * Checks the periodic network check against a real HTTP server on loopback, whose three paths
 * answer well, answer 500 or hold the answer back. The server runs on a thread of its own and
 * counts requests in hits_, while the test drives the component by stepping frames of chosen
 * lengths. mutex_, released_ and release_ form the gate that keeps /hang waiting. Tests that need
 * the checks switch them on with the static setActive, and TearDown switches them off.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "remote/NetworkConnectionStatus.h"
#include "support/remote_world.h"

namespace {

class NetworkConnectionStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content("ok", "text/plain");
    });
    server_.Get("/fail", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.status = 500;
    });
    server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      std::unique_lock lock(mutex_);
      // The predicate guards against spurious wake-ups and lets a request through at once if
      // release_ is already set; the ten-second limit keeps a handler from waiting for ever.
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The tests step frames of a whole second, which a lower cap on the delta would shorten.
    world_->engine().clock().set_max_delta_time(2.0f);
    status_ = engine::create_node("Network")->add_component<NetworkConnectionStatus>();
    status_->checkNetworkURL = url("/fail");
    status_->checkNetworkTime = 5;
    status_->checkNetworkCount = 3;
  }
  // The gate is opened first so that a handler still waiting in /hang can finish. The world then
  // goes while the server is still up, and the join comes last because listen_after_bind returns
  // only once the server stops. A std::thread destroyed while joinable would end the process.
  void TearDown() override {
    NetworkConnectionStatus::setActive(false);
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    world_.reset();
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // One frame of `seconds`; if it started a check, frames of no time until the answer is in.
  void frame(float seconds) {
    world_->engine().frame(seconds);
    world_->stepUntilNoTime([this] { return !status_->pingInFlight(); });
  }

  std::unique_ptr<RemoteWorld> world_ = std::make_unique<RemoteWorld>();
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Atomic because the handlers raise it on the server's threads while the test reads it.
  std::atomic<int> hits_{0};
  NetworkConnectionStatus* status_ = nullptr;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

TEST_F(NetworkConnectionStatusTest, ChecksStartWhenTheIntervalIsPassedNotReached) {
  NetworkConnectionStatus::setActive(true);
  std::vector<int> startedOn;
  // With an interval of 5 and frames of one second, the fifth frame only reaches the interval and
  // the sixth passes it. Counting then starts again from zero, so the next check falls on frame 6
  // + 6 = 12.
  for (int f = 1; f <= 13; ++f) {
    const int before = hits_.load();
    frame(1.0f);
    if (hits_.load() > before) startedOn.push_back(f);
  }
  EXPECT_EQ(startedOn, (std::vector<int>{6, 12}));
}

TEST_F(NetworkConnectionStatusTest, TheNetworkIsLostAtTheCountOfFailuresInARowAndBackAtOneSuccess) {
  NetworkConnectionStatus::setActive(true);
  // Shorter than a frame, so each one-second frame starts a check.
  status_->checkNetworkTime = 0.5f;
  engine::LogCapture logs;
  for (int failures = 1; failures <= 2; ++failures) {
    frame(1.0f);
    EXPECT_EQ(status_->numberError, failures);
    EXPECT_TRUE(status_->isConnected);
  }
  frame(1.0f);
  EXPECT_EQ(status_->numberError, 3);
  EXPECT_FALSE(status_->isConnected);
  EXPECT_EQ(logs.count(engine::LogLevel::WARNING, "CHECKED NETWORK ERROR :: PING URL"), 1);
  status_->checkNetworkURL = url("/ok");
  frame(1.0f);
  EXPECT_EQ(status_->numberError, 0);
  EXPECT_TRUE(status_->isConnected);
}

TEST_F(NetworkConnectionStatusTest, AtMostOneCheckIsInFlightAndAHangingOneTimesOut) {
  NetworkConnectionStatus::setActive(true);
  // A limit no loaded machine reaches within the frames below, which must see the one check
  // still in flight whatever their real length.
  RemoteSettings::PING_TIMEOUT_SECONDS = 60;
  status_->checkNetworkURL = url("/hang");
  status_->checkNetworkTime = 0.1f;
  // 20 frames of 0.2 s pass the 0.1 s interval again and again, yet just one request may reach the
  // server.
  for (int f = 0; f < 20; ++f) {
    world_->engine().frame(0.2f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(hits_.load(), 1);
  EXPECT_TRUE(status_->pingInFlight());
  // The hanging answer comes in after all; the next check hangs under a short limit.
  {
    std::lock_guard lock(mutex_);
    release_ = true;
  }
  released_.notify_all();
  ASSERT_TRUE(world_->stepUntilNoTime([this] { return !status_->pingInFlight(); }, 30));
  {
    std::lock_guard lock(mutex_);
    // Closed again before game time runs on, so the next check hangs.
    release_ = false;
  }
  EXPECT_EQ(status_->numberError, 0);
  RemoteSettings::PING_TIMEOUT_SECONDS = 0.5;
  // The time limit ends it as a failure. The next interval may start another check in the very
  // frame the failure arrives, so wait for the failure itself: a second one needs another whole
  // time limit.
  EXPECT_TRUE(world_->stepUntil([this] { return status_->numberError > 0; }, 30));
  EXPECT_EQ(status_->numberError, 1);
}

TEST_F(NetworkConnectionStatusTest, SwitchedOffItNeverAsks) {
  for (int f = 0; f < 20; ++f) frame(1.0f);
  EXPECT_EQ(hits_.load(), 0);
  EXPECT_TRUE(status_->isConnected);
}

TEST_F(NetworkConnectionStatusTest, TheOneOffCheckReportsWithoutTouchingTheVerdict) {
  for (const char* path : {"/ok", "/fail"}) {
    status_->checkNetworkURL = url(path);
    // Empty until the callback runs, which tells no answer apart from a negative one.
    std::optional<bool> answer;
    status_->checkNetwork([&](bool ok) { answer = ok; });
    EXPECT_TRUE(world_->stepUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::string(path) == "/ok") << path;
  }
  EXPECT_EQ(status_->numberError, 0);
  EXPECT_TRUE(status_->isConnected);
}

}  // namespace
