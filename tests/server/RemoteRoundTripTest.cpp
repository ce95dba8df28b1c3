// The game's remote clients against the reference server on loopback: the whole path, for real.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <functional>
#include <optional>

#include "catalogue/DataFileStore.h"
#include "chart/LevelDataSongCheck.h"
#include "core/BuiltInSongs.h"
#include "core/GameStatic.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "remote/GSHelper.h"
#include "remote/HttpRemoteConfig.h"
#include "remote/ImageDownloader.h"
#include "server/ReferenceServer.h"
#include "support/remote_world.h"
#include "support/temp_data_folder.h"

namespace {

// FNV-1a of a file's bytes: what "unchanged" means for a chart on the disk.
std::uint64_t checksum(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  // The cast to unsigned char keeps bytes above 127 from being sign-extended into the upper bits.
  // The multiplication wraps modulo 2^64, which unsigned arithmetic defines and the hash relies
  // on.
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

class RemoteRoundTripTest : public ::testing::Test {
 protected:
  // The order counts: the sample is copied before the server opens it, and the backend address can
  // be set only once startServer() has stored the port.
  void SetUp() override {
    const std::string sample = std::string(TAPFALL_SOURCE_DIR) + "/server/sample";
    std::filesystem::copy(sample, served_, std::filesystem::copy_options::recursive);
    startServer();
    SecretSettings::set(RemoteSettings::BACKEND_URL, base());
    GSHelper::SetSongDataCheck(&LevelDataSongCheck::Shared());
    DataFileStore::getInstance();
  }
  void TearDown() override {
    // Kept-alive connections belong to the engine's web client, which goes with the world.
    world_.reset();
    // server_ is still null if SetUp failed before making it, for example when the copy threw.
    if (server_) server_->stop();
    // The check is set through a static function, so it is cleared here instead of carrying over
    // into the next test.
    GSHelper::SetSongDataCheck(nullptr);
    // No line of any test here may carry the secret.
    for (const auto& entry : logs_.entries())
      EXPECT_EQ(entry.message.find(RemoteSettings::backendSecret()), std::string::npos) << entry.message;
  }
  void startServer() {
    ReferenceServerOptions options{
        .root = served_, .key = RemoteSettings::backendKey(), .secret = RemoteSettings::backendSecret()};
    server_ = std::make_unique<ReferenceServer>(options);
    // port_ is 0 on the first call, which leaves the choice of port open; the port in use is then
    // kept for base().
    port_ = server_->start("127.0.0.1", port_);
    ASSERT_GT(port_, 0);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Creates the remote configuration as the app does and waits for the service's answer.
  std::shared_ptr<HttpRemoteConfig> startRemoteConfig() {
    // The caller gets the service back so that it can ask is_ready() after the wait: finished() is
    // also reached when the answer was no use.
    auto service = std::make_shared<HttpRemoteConfig>(base() + "/config");
    RemoteConfig::SetService(service);
    service->start();
    engine::create_node("RemoteConfig")->add_component<RemoteConfig>();
    EXPECT_TRUE(world_->stepUntil([&] { return service->finished(); }));
    world_->engine().step_frames(2);
    return service;
  }

  // Runs one asynchronous request and steps the world until its completion is called. An empty
  // result means that the completion never ran, which differs from a completion that reported
  // false. When T is itself an optional, the outer layer says "it ran" and the inner one "it had a
  // value".
  template <class T>
  std::optional<T> waitFor(const std::function<void(std::function<void(T)>)>& start) {
    std::optional<T> got;
    int calls = 0;
    start([&](T value) {
      got = std::move(value);
      ++calls;
    });
    EXPECT_TRUE(world_->stepUntil([&] { return calls > 0; }));
    // Extra frames give a wrongly repeated completion the time to show up in the count.
    world_->engine().step_frames(3);
    EXPECT_EQ(calls, 1) << "a completion must run exactly once";
    return got;
  }

  // Declared before the world and the server, so it is constructed before them and outlives both.
  engine::LogCapture logs_;
  ConstantsSnapshot constants_;
  const testsupport::TempFolder servedFolder_{"served"};
  const std::string served_ = servedFolder_ / "sample";  // made by the copy
  std::unique_ptr<RemoteWorld> world_ = std::make_unique<RemoteWorld>();
  std::unique_ptr<ReferenceServer> server_;
  int port_ = 0;
};

TEST_F(RemoteRoundTripTest, DeliveredConstantsChangeTheGameAndSurviveARestartWithTheServerDown) {
  const float startSpeed = GameConstants::DEFAULT_BOX_SPEED;
  // If the built-in speed were already 9.5, the checks below would pass without any delivery.
  ASSERT_NE(startSpeed, 9.5f);
  auto service = startRemoteConfig();
  ASSERT_TRUE(service->is_ready());
  EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 9.5f);
  EXPECT_EQ(GamePrefs().get_string("DBSPEED"), "9.5");
  // A key the answer lacks is stored empty and keeps its value.
  EXPECT_EQ(GameConstants::MIN_TIME_CHANGE_FOCUS, 1.0f);

  server_->stop();
  // The constants are statics of this process, so restarting the world alone would leave the
  // delivered 9.5 in place and prove nothing about the stored text.
  GameConstants::DEFAULT_BOX_SPEED = startSpeed;  // a new process starts from the built-in value
  world_->restart();
  auto offline = startRemoteConfig();
  EXPECT_FALSE(offline->is_ready());
  // With the server stopped, 9.5 can come only from what the first run stored.
  EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 9.5f);
}

// Under a decimal-comma locale, strtof and its kin stop at the dot, so "9.5" would read as 9 and
// "1.6" as 1.
TEST_F(RemoteRoundTripTest, TheSameConstantsReadTheSameUnderADecimalCommaLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "nl_NL.UTF-8"};
  // Passing null only asks for the current locale. The result is copied because later setlocale
  // calls may overwrite the buffer it points to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* chosen = nullptr;
  for (const char* name : names)
    if (std::setlocale(LC_ALL, name)) {
      chosen = name;
      break;
    }
  if (!chosen) GTEST_SKIP() << "no decimal-comma locale is installed";
  startRemoteConfig();
  // Restored before the checks, so that a failing one does not leave the locale changed for later
  // tests.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 9.5f) << chosen;
  EXPECT_EQ(GameConstants::DEFAULT_BOX_SIZE, 1.6f) << chosen;
}

TEST_F(RemoteRoundTripTest, AnErrorStatusOrAMalformedAnswerChangesNothing) {
  // First a good answer, stored; then each bad one must leave constants and stored texts alone.
  startRemoteConfig();
  ASSERT_EQ(GameConstants::DEFAULT_BOX_SPEED, 9.5f);
  // In turn: a number where a text is required, no JSON at all, an array instead of an object, and
  // an empty file. The 3 differs from the stored 9.5, so a value wrongly taken over would show.
  for (const char* config : {R"({"DBSPEED": 3})", "not json", R"(["DBSPEED", "3"])", ""}) {
    SCOPED_TRACE(config);
    RemoteWorld::writeFile(served_ + "/config.json", config);
    world_->restart();
    auto service = startRemoteConfig();
    EXPECT_FALSE(service->is_ready());
    EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 9.5f);
    EXPECT_EQ(GamePrefs().get_string("DBSPEED"), "9.5");
  }
  // A 500 whose body would parse is still no answer.
  httplib::Server failing;
  failing.Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(R"({"DBSPEED":"3"})", "application/json");
  });
  // Binding first makes the port known before the server runs; listen_after_bind() then blocks,
  // hence the thread.
  const int failingPort = failing.bind_to_any_port("127.0.0.1");
  std::thread run([&] { failing.listen_after_bind(); });
  while (!failing.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  world_->restart();
  auto service = std::make_shared<HttpRemoteConfig>("http://127.0.0.1:" + std::to_string(failingPort) + "/config");
  RemoteConfig::SetService(service);
  service->start();
  engine::create_node("RemoteConfig")->add_component<RemoteConfig>();
  EXPECT_TRUE(world_->stepUntil([&] { return service->finished(); }));
  // The world goes before the server stops, so that no kept-alive connection holds up stop() and
  // join(). The local shared pointer keeps the service alive for the check after them.
  world_.reset();
  failing.stop();
  run.join();
  EXPECT_FALSE(service->is_ready());
  EXPECT_EQ(GameConstants::DEFAULT_BOX_SPEED, 9.5f);
}

TEST_F(RemoteRoundTripTest, TheAllSongsAnswerFillsTheCataloguesStoredLists) {
  // One entry with an id that would leave its folder, one without an id, one that is not an object.
  auto catalogue = nlohmann::json::parse(RemoteWorld::readFile(served_ + "/catalogue.json"));
  // These three entries must be skipped one by one: the request still reports success, and the
  // good songs around them are stored.
  catalogue["list_songs"].push_back({{"song_id", "../x"}, {"songName", "escape"}});
  catalogue["list_songs"].push_back({{"songName", "no id"}});
  catalogue["list_songs"].push_back("a text, not a song");
  RemoteWorld::writeFile(served_ + "/catalogue.json", catalogue.dump());

  auto stored = waitFor<bool>([](auto done) { GSHelper::Instance()->RQGetAllSongData(5, 0, done); });
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(*stored);
  const std::vector<std::string> all = {"tutorial",  "sunrise_drive", "paper_lanterns",  "copper_sky",
                                        "neon_tide", "harbor_lights", "clockwork_heart", "midnight_market"};
  // Compares order as well as content, so a stray entry from the three added above would fail it.
  EXPECT_EQ(GameStatic::GetListAllSongsFromServer(), std::optional(all));
  EXPECT_EQ(GameStatic::GetListNewSongsFromServer(), std::optional(std::vector<std::string>{"copper_sky"}));
  const auto record = GameStatic::getSongInfo("copper_sky");
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["song_name"], "Copper Sky");
  EXPECT_TRUE(logs_.has(engine::LogLevel::ERROR, "without a usable"));
  for (const std::string& file : world_->files()) EXPECT_EQ(file.find(".."), std::string::npos) << file;
}

TEST_F(RemoteRoundTripTest, ASongDataUpdateReplacesAChartOnlyWhenItIsValid) {
  auto ok = waitFor<bool>([](auto done) { GSHelper::Instance()->RQGetSongData("harbor_lights", done); });
  ASSERT_TRUE(ok.value_or(false));
  const std::string good = RemoteWorld::readFile(served_ + "/songs/harbor_lights.json");
  ASSERT_EQ(RemoteWorld::readFile(world_->data("harbor_lights.json")), good);
  // Taken from the valid chart now on disk; each rejected answer below must leave exactly these
  // bytes.
  const std::uint64_t before = checksum(good);

  const std::string truncated = good.substr(0, good.size() / 2);
  // The candidates range from text that is not JSON to well-formed objects that are no playable
  // chart, such as one with num_note 0 and an empty track. Being parseable is therefore not enough
  // to replace a chart.
  for (const std::string& bad :
       {std::string("{}"), std::string("<html><body>Sign in to the Wi-Fi</body></html>"), truncated,
        std::string(R"({"error":"No have function"})"), std::string(R"({"songName":"x","num_note":0,"track_1":[]})")}) {
    SCOPED_TRACE(bad.substr(0, 40));
    RemoteWorld::writeFile(served_ + "/songs/harbor_lights.json", bad);
    auto result = waitFor<bool>([](auto done) { GSHelper::Instance()->RQGetSongData("harbor_lights", done); });
    // optional(false) demands that the completion ran and reported failure; a request that never
    // completed would be empty and fail here.
    EXPECT_EQ(result, std::optional(false));
    EXPECT_EQ(checksum(RemoteWorld::readFile(world_->data("harbor_lights.json"))), before);
  }
  // A song the server does not have answers 404: a failure, and nothing is written.
  auto missing = waitFor<bool>([](auto done) { GSHelper::Instance()->RQGetSongData("no_such_song", done); });
  EXPECT_EQ(missing, std::optional(false));
  EXPECT_FALSE(std::filesystem::exists(world_->data("no_such_song.json")));
}

TEST_F(RemoteRoundTripTest, ABannerRecordWithItsPictureDownloaded) {
  auto banner = waitFor<std::optional<BannerData>>(
      [](auto done) { GSHelper::Instance()->RQGetAdsData("tapfall.linux", "home", done); });
  // Both layers are tested before b is bound to the inner value, and banner must live as long as b
  // is used.
  ASSERT_TRUE(banner.has_value() && banner->has_value());
  const BannerData& b = **banner;
  EXPECT_EQ(b.text, std::optional<std::string>("Two new songs this week"));
  ASSERT_TRUE(b.imageUrl);
  EXPECT_EQ(*b.imageUrl, base() + "/pictures/banner.png");

  engine::LogCapture log;
  auto saved = waitFor<bool>([&](auto done) { ImageDownloader::download(*b.imageUrl, "banner1", "image", done); });
  ASSERT_TRUE(saved.value_or(false));
  // The log names the file the way the game always has: the data folder, "/" and the name.
  const std::string finished = "Downloaded finish" + engine::files().data_dir() + "/banner1";
  EXPECT_TRUE(std::any_of(log.entries().begin(), log.entries().end(), [&](const engine::LogEntry& e) {
    return e.message == finished;
  })) << finished;
  // A PNG file starts with the byte 0x89, so the readable letters begin at index 1.
  EXPECT_EQ(RemoteWorld::readFile(world_->data("banner1")).substr(1, 3), "PNG");
  const auto texture = ImageDownloader::loadSprite("banner1");
  ASSERT_TRUE(texture && texture->pixels);
  EXPECT_EQ(texture->pixels->width, 64);
  EXPECT_EQ(texture->pixels->height, 16);

  // An ad slot with no banner of its own gets the catch-all one; "{}" would give nothing.
  RemoteWorld::writeFile(served_ + "/banners.json", "[]");
  auto none = waitFor<std::optional<BannerData>>(
      [](auto done) { GSHelper::Instance()->RQGetAdsData("tapfall.linux", "home", done); });
  // The completion must have run, with no banner inside: an answer without a banner is a result,
  // not a missing reply.
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());
}

TEST_F(RemoteRoundTripTest, TheFirstRequestOfARunMakesTheClientAndIsSent) {
  // The client must not exist yet, or the test would not cover the request that creates it.
  ASSERT_EQ(GSRestAPI::Instance(), nullptr);
  const int before = server_->requests();
  auto ok = waitFor<bool>([](auto done) { GSHelper::Instance()->RQGetSongData("harbor_lights", done); });
  EXPECT_EQ(ok, std::optional(true));
  EXPECT_NE(GSRestAPI::Instance(), nullptr);
  // Exactly one more request: the first is neither lost while the client is being made nor sent
  // twice.
  EXPECT_EQ(server_->requests(), before + 1);
}

}  // namespace
