// A song the game does not ship, fetched by the hub from a scripted server on 127.0.0.1 that
// misbehaves: the audio cut off half-way, a 500, a stall past the time limit, a note file that
// does not parse, a track shorter than its pair. Each ends with a toast, nothing under a final
// name (nor a temporary file), the frames going on, and a later tap against a good server plays.
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "chart/LevelDataSongCheck.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/event_system.h"
#include "gameplay/GameHub.h"
#include "remote/GSHelper.h"
#include "remote/SongDownloader.h"
#include "support/remote_world.h"
#include "ui/AlphaLoading.h"
#include "ui/BackKeyRouter.h"

namespace {

const std::string SAMPLE = std::string(TAPFALL_ASSETS_DIR) + "/../server/sample/songs/";

class SongDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    note_ = RemoteWorld::readFile(SAMPLE + "copper_sky.json");
    backing_ = RemoteWorld::readFile(SAMPLE + "copper_sky_Backing.mp3");
    vocals_ = RemoteWorld::readFile(SAMPLE + "copper_sky_Vocals.mp3");
    ASSERT_FALSE(note_.empty());
    ASSERT_GT(backing_.size(), 1000u);
    server_.Post(R"(/callback/.*)", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(mode_ == "badnote" ? std::string("{\"songName\": \"Copper Sky\", \"track_1\": [") : note_,
                      "application/json");
    });
    server_.Get(R"(/songs/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
      ++audioRequests_;
      const std::string name = req.matches[1];
      const std::string* bytes = name == "copper_sky_Backing.mp3"  ? &backing_
                                 : name == "copper_sky_Vocals.mp3" ? &vocals_
                                                                   : nullptr;
      if (!bytes) {
        res.status = 404;
        return;
      }
      if (mode_ == "500") {
        res.status = 500;
        res.set_content("oops", "text/plain");
      } else if (mode_ == "stall") {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
        res.set_content(*bytes, "audio/mpeg");
      } else if (mode_ == "cut") {
        // The whole length is announced, half of it is sent, then the connection goes.
        const std::string body = *bytes;
        res.set_content_provider(body.size(), "audio/mpeg", [body](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset >= body.size() / 2) return false;
          sink.write(body.data() + offset, body.size() / 2 - offset);
          return true;
        });
      } else if (mode_ == "html") {
        // A portal's page where the audio should be: a 200, but no MP3 audio.
        res.set_content("<html><body>Sign in to the Wi-Fi</body></html>", "audio/mpeg");
      } else if (mode_ == "shortvocal" && name == "copper_sky_Vocals.mp3") {
        // A well-formed answer of the first half: MP3 audio, but half the song.
        res.set_content(bytes->substr(0, bytes->size() / 2), "audio/mpeg");
      } else {
        res.set_content(*bytes, "audio/mpeg");
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SecretSettings::set(RemoteSettings::BACKEND_URL, "http://127.0.0.1:" + std::to_string(port_));
    GSHelper::SetSongDataCheck(&LevelDataSongCheck::Shared());
    savedLimit_ = SongDownloader::TIME_LIMIT_SECONDS;
    // Long enough for a loaded machine to fetch the whole song; the stall case shortens it.
    SongDownloader::TIME_LIMIT_SECONDS = 60;
    engine::install_ui(world_->engine());
    InstallBackKeyRouter(world_->engine());
    hub_ = engine::create_node("GameStatic")->add_component<GameHub>();
    song_ = std::make_shared<Song>("copper_sky", "copper_sky", "Copper Sky", "Ruth Ember", false, false, true, true);
  }
  void TearDown() override {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    world_.reset();
    server_.stop();
    thread_.join();
    GSHelper::SetSongDataCheck(nullptr);
    SongDownloader::TIME_LIMIT_SECONDS = savedLimit_;
  }

  // Taps the song and steps frames until the hub is no longer fetching; true when it started.
  // The frames keep pace with real time, so the download's limit is real seconds too.
  bool tap() {
    hub_->PlaySong(song_, [this] { ++started_; });
    EXPECT_TRUE(world_->stepUntilInRealTime([this] { return !hub_->IsFetchingSong(); },
                                            SongDownloader::TIME_LIMIT_SECONDS + 30));
    world_->engine().step_frames(15);
    return started_ > 0;
  }

  // Right after a download ended short of its whole: the overlay fades out showing the share
  // that arrived, its percent and its bar agreeing, not a finished "100%".
  void ExpectFadingWithWhatArrived() {
    AlphaLoading* fading = AlphaLoading::Current();
    ASSERT_NE(fading, nullptr) << "the overlay is still fading";
    EXPECT_LT(fading->bg->alpha(), 1.0f);
    EXPECT_NE(fading->loadingText->text, "100%");
    EXPECT_EQ(fading->loadingText->text, std::to_string(static_cast<int>(fading->bar->progress * 100.0f)) + "%");
    EXPECT_GE(fading->progress.percent, 33) << "the note file had arrived";
  }

  // Files of the song in the data folder, final or temporary.
  std::vector<std::string> songFiles() const {
    std::vector<std::string> out;
    for (const std::string& f : world_->files())
      if (f.find("copper_sky") != std::string::npos) out.push_back(f);
    return out;
  }

  std::unique_ptr<RemoteWorld> world_ = std::make_unique<RemoteWorld>();
  engine::LogCapture logs_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string mode_ = "good";
  std::string note_, backing_, vocals_;
  std::atomic<int> audioRequests_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  double savedLimit_ = 0;
  GameHub* hub_ = nullptr;
  std::shared_ptr<Song> song_;
  int started_ = 0;
};

TEST_F(SongDownloadTest, AFailedDownloadsOverlayFadesWithWhatArrived) {
  mode_ = "cut";  // the note file arrives, then half of the first track
  hub_->PlaySong(song_, [this] { ++started_; });
  ASSERT_TRUE(world_->stepUntilInRealTime([this] { return !hub_->IsFetchingSong(); }, 90));
  ExpectFadingWithWhatArrived();
  EXPECT_EQ(started_, 0);
}

TEST_F(SongDownloadTest, AGoodServerFillsTheDataFolderAndTheSongStarts) {
  EXPECT_TRUE(tap());
  EXPECT_EQ(RemoteWorld::readFile(world_->data("copper_sky.json")), note_);
  EXPECT_EQ(RemoteWorld::readFile(world_->data("MusicData/copper_sky_Backing.mp3")), backing_);
  EXPECT_EQ(RemoteWorld::readFile(world_->data("MusicData/copper_sky_Vocals.mp3")), vocals_);
  EXPECT_EQ(songFiles().size(), 3u);
  // Present now: the next tap starts at once, with nothing fetched.
  const int requests = audioRequests_;
  started_ = 0;
  hub_->PlaySong(song_, [this] { ++started_; });
  EXPECT_EQ(started_, 1);
  EXPECT_EQ(audioRequests_, requests);
}

TEST_F(SongDownloadTest, EachFailureEndsWithAToastLeavesNothingAndALaterGoodTapPlays) {
  struct Case {
    const char* mode;
    const char* toast;
  };
  for (const Case& c : {Case{"cut", "did not arrive"}, Case{"500", "did not arrive (the server answered 500)"},
                        Case{"stall", "took too long"}, Case{"badnote", "notes of Copper Sky cannot be played"},
                        Case{"shortvocal", "is cut short"}, Case{"html", "audio of Copper Sky is damaged"}}) {
    SCOPED_TRACE(c.mode);
    mode_ = c.mode;
    SongDownloader::TIME_LIMIT_SECONDS = mode_ == "stall" ? 1.0 : 60;
    logs_.clear();
    started_ = 0;
    // Each case from nothing: a note file kept by an earlier case would skip the note request.
    std::filesystem::remove(world_->data("copper_sky.json"));
    EXPECT_FALSE(tap());
    EXPECT_TRUE(logs_.has(engine::LogLevel::INFO, std::string("Download failed: ")));
    EXPECT_TRUE(logs_.has(engine::LogLevel::INFO, c.toast));
    for (const std::string& f : songFiles()) {
      // The note file, once it passed its check, may stay: it is whole and playable.
      EXPECT_EQ(f, "data/copper_sky.json") << "left behind: " << f;
    }
    if (mode_ == "badnote") {
      EXPECT_TRUE(songFiles().empty());
    }
    EXPECT_EQ(AlphaLoading::Current() ? AlphaLoading::Current()->bg->alpha() : 0.0f, 0.0f)
        << "the overlay went with the failure";
    // A stalled handler must not hold the next case's requests.
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    world_->engine().step_frames(10);
    {
      std::lock_guard lock(mutex_);
      release_ = false;
    }
  }
  mode_ = "good";
  SongDownloader::TIME_LIMIT_SECONDS = 60;
  started_ = 0;
  EXPECT_TRUE(tap());
  EXPECT_EQ(RemoteWorld::readFile(world_->data("MusicData/copper_sky_Vocals.mp3")), vocals_);
}

TEST_F(SongDownloadTest, ADamagedDownloadedTrackIsFetchedAgainOnTheTap) {
  struct Case {
    const char* what;
    std::string backing, vocals;
  };
  const Case cases[] = {
      {"the vocal track cut short", backing_, vocals_.substr(0, vocals_.size() / 2)},
      {"the backing track not audio", std::string(150, '\x5a'), vocals_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoteWorld::writeFile(world_->data("copper_sky.json"), note_);
    RemoteWorld::writeFile(world_->data("MusicData/copper_sky_Backing.mp3"), c.backing);
    RemoteWorld::writeFile(world_->data("MusicData/copper_sky_Vocals.mp3"), c.vocals);
    const int requests = audioRequests_;
    started_ = 0;
    logs_.clear();
    EXPECT_TRUE(tap());
    EXPECT_GT(audioRequests_, requests) << "the damaged track was taken as present";
    EXPECT_EQ(RemoteWorld::readFile(world_->data("MusicData/copper_sky_Backing.mp3")), backing_);
    EXPECT_EQ(RemoteWorld::readFile(world_->data("MusicData/copper_sky_Vocals.mp3")), vocals_);
    EXPECT_TRUE(logs_.has(engine::LogLevel::ERROR, "cannot be played"));
  }
}

TEST_F(SongDownloadTest, TheBackKeyCancelsAndASecondTapMeanwhileStartsNothing) {
  mode_ = "stall";
  SongDownloader::TIME_LIMIT_SECONDS = 60;
  hub_->PlaySong(song_, [this] { ++started_; });
  world_->engine().step_frames(5);
  ASSERT_TRUE(hub_->IsFetchingSong());
  AlphaLoading* overlay = AlphaLoading::Current();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->ShowsProgress());
  EXPECT_TRUE(overlay->bar->node()->active_in_hierarchy());
  // The note file is in, the first track is awaited: one of three files.
  EXPECT_TRUE(world_->stepUntilInRealTime([&] { return overlay->progress.percent >= 33; }, 90));
  EXPECT_LT(overlay->progress.percent, 100);

  hub_->PlaySong(song_, [this] { started_ += 10; });
  EXPECT_TRUE(logs_.has(engine::LogLevel::INFO, "a song download is under way"));
  EXPECT_EQ(world_->engine().tree().find_components<SongDownloader>(false).size(), 1u);

  engine::Input::current()->feed_key(engine::Key::ESCAPE, true);
  world_->engine().step_frames(1);
  engine::Input::current()->feed_key(engine::Key::ESCAPE, false);
  EXPECT_TRUE(world_->stepUntilInRealTime([this] { return !hub_->IsFetchingSong(); }, 90));
  ExpectFadingWithWhatArrived();
  world_->engine().step_frames(15);
  EXPECT_EQ(started_, 0);
  EXPECT_TRUE(logs_.has(engine::LogLevel::INFO, SongDownloader::TEXT_CANCELLED));
  for (const std::string& f : songFiles()) EXPECT_EQ(f, "data/copper_sky.json") << "left behind: " << f;
}

}  // namespace
