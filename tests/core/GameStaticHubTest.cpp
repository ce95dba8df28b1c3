/*
 * Steps a hub component frame by frame against temporary folders and an in-memory preference
 * store, and checks which song files it accepts, how it answers keys, how it counts launches and
 * how it signs in. A test prepares files, round state or a menu, then calls the hub or feeds a
 * key, and finally reads the counters and call lists of the fakes and the captured log. The
 * preference store, file roots, debug flag and service connection are global, so changes to them
 * are undone afterwards. The hub's start-up work waits for its first frame, which leaves time to
 * swap the catalogue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/LaunchCount.h"
#include "core/TempPrefs.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/services/game_services.h"
#include "engine/ui/event_system.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Frame time at 60 frames per second, so 60 steps cover one second of game time.
constexpr float FRAME = 1.0f / 60;

// A hub whose round state the test sets, counting the overlay it is asked for.
class TestHub : public GameStatic {
 public:
  // Passed to the hub unchanged. An empty value means there is no round, which the back key treats
  // differently from state 0.
  std::optional<int> roundState;
  // Starts and ends are counted apart, so a test can tell a balanced pair from an overlay that was
  // raised and never taken down.
  int overlayStarts = 0;
  int overlayEnds = 0;

 protected:
  std::optional<int> RoundGameState() const override { return roundState; }
  void StartLoadingOverlay() override { ++overlayStarts; }
  void EndLoadingOverlay() override { ++overlayEnds; }
};

// Logs the calls the back key can cause, in order. Showing or hiding a panel also flips its flag,
// so a second key press meets the state the first one left behind.
class FakeMenu : public MainUIBase, public HubMenu {
 public:
  std::vector<std::string> calls;
  bool revivalActive = false;
  bool resultActive = false;
  void checkAndShowUnlockSong() override {}
  void reloadSongList() override {}
  void quitGame() override { calls.push_back("quit"); }
  void showMainMenu() override { calls.push_back("menu"); }
  bool isRevivalDialogActive() const override { return revivalActive; }
  bool isGameResultActive() const override { return resultActive; }
  void hideRevivalDialog() override {
    revivalActive = false;
    calls.push_back("hide revival");
  }
  void showGameResult() override {
    resultActive = true;
    calls.push_back("show result");
  }
  void hideGameResult() override {
    resultActive = false;
    calls.push_back("hide result");
  }
};

struct HubTest : ::testing::Test {
  void SetUp() override {
    // Emptied before the hub exists, so no launch count or unlock of an earlier test reaches the
    // hub's first frame.
    GamePrefs().open_memory();
    LaunchCount::ForgetThisLaunch();  // each test is a launch of its own
    // Kept for TearDown, which runs before the members are destroyed: the global roots are put
    // back while the fixture's folders still exist.
    saved = engine::files();
    engine::files() = engine::Files(data.path(), assets.path());
    engine::install_ui(eng);
    hub = engine::create_node("Main")->add_component<TestHub>();
    // An empty catalogue, in place before the first frame. A test that needs songs replaces it
    // before stepping the engine.
    hub->songData = std::make_shared<SongData>();
  }
  void TearDown() override {
    engine::files() = saved;
    GamePrefs().open_memory();
    // One test raises this global flag; lowering it here keeps the reset key harmless for the
    // tests that follow.
    GameConstants::IS_DEBUG = false;
  }
  // A track is real audio (a downloaded one must scan as MP3 to count); any other file is a byte.
  void touch(const TempFolder& folder, const std::string& rel, std::optional<std::string> bytes = std::nullopt) {
    const std::filesystem::path path = std::filesystem::path(folder.path()) / rel;
    // rel can hold a subfolder, as in MusicData/track.mp3, and opening an ofstream does not create
    // folders.
    std::filesystem::create_directories(path.parent_path());
    // Explicit bytes win even for an .mp3 name, which is how a damaged track is planted. Only a
    // call without bytes copies the tutorial audio.
    if (!bytes && rel.ends_with(".mp3")) {
      std::ifstream in(std::string(TAPFALL_ASSETS_DIR) + "/MusicData/tutorial.mp3", std::ios::binary);
      bytes = std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(path, std::ios::binary) << bytes.value_or("x");
  }
  void pressBack() {
    // Press and release each get a frame of their own. Without the released frame, a second call
    // would look like a key still held rather than a new press.
    engine::Input::current()->feed_key(engine::Key::ESCAPE, true);
    eng.frame(FRAME);
    engine::Input::current()->feed_key(engine::Key::ESCAPE, false);
    eng.frame(FRAME);
  }

  TempFolder data, assets;
  engine::Files saved;
  engine::Engine eng;
  TestHub* hub = nullptr;
};

// The arguments are not in the constructor's order: online comes last here but goes in before the
// two has flags. The id is fixed to "track", so every file name in these tests starts with it.
std::shared_ptr<Song> song(bool hasSongData, bool hasVocal, bool online = false) {
  auto s = std::make_shared<Song>("track", "", "Track", "Singer", true, online, hasSongData, hasVocal);
  return s;
}

/* READINESS */

TEST_F(HubTest, ReadinessChecksTheFilesTheLoadersRead) {
  struct Case {
    const char* what;
    bool hasSongData, hasVocal, online;
    std::vector<std::string> dataFiles, assetFiles;
    std::vector<std::string> missing;  ///< empty: ready
  };
  // Shipped files sit under the assets root as Level/track.json and MusicData, while a downloaded
  // note file sits directly in the data root. A song with vocals needs a _Backing and a _Vocals
  // track, one without needs a single track, and the generated online song needs no file at all.
  // Missing files are reported by their shipped path.
  const std::vector<Case> cases = {
      {"shipped song with vocals",
       true,
       true,
       false,
       {},
       {"Level/track.json", "MusicData/track_Backing.mp3", "MusicData/track_Vocals.mp3"},
       {}},
      {"downloaded song without vocals", true, false, false, {"track.json", "MusicData/track.mp3"}, {}, {}},
      {"generated online song", false, true, true, {}, {}, {}},
      {"vocal track missing",
       true,
       true,
       false,
       {},
       {"Level/track.json", "MusicData/track_Backing.mp3"},
       {"MusicData/track_Vocals.mp3"}},
      {"a single file is not the two tracks",
       true,
       true,
       false,
       {},
       {"Level/track.json", "MusicData/track.mp3"},
       {"MusicData/track_Backing.mp3", "MusicData/track_Vocals.mp3"}},
      {"note file missing", true, false, false, {}, {"MusicData/track.mp3"}, {"Level/track.json"}},
  };
  for (const Case& c : cases) {
    // New folders for each case, so a file of one case cannot satisfy the next.
    TempFolder d, a;
    engine::files() = engine::Files(d.path(), a.path());
    for (const auto& f : c.dataFiles) touch(d, f);
    for (const auto& f : c.assetFiles) touch(a, f);
    hub->overlayStarts = hub->overlayEnds = 0;
    int ready = 0;
    // Created per case, so the error count covers only the two readiness checks made below.
    LogCapture log;
    hub->PlaySong(song(c.hasSongData, c.hasVocal, c.online), [&] { ++ready; });
    EXPECT_EQ(ready, c.missing.empty() ? 1 : 0) << c.what << ": answered inside the call";
    EXPECT_EQ(hub->overlayStarts, 1) << c.what;
    EXPECT_EQ(hub->overlayEnds, 1) << c.what << ": the overlay never stays up";
    EXPECT_EQ(GameStatic::MissingSongFiles(*song(c.hasSongData, c.hasVocal, c.online)), c.missing) << c.what;
    if (!c.missing.empty()) {
      // One error in total, even when two files are missing as in the fifth case; that single
      // error must then contain both names.
      EXPECT_EQ(log.count_level(LogLevel::ERROR), 1) << c.what;
      for (const auto& m : c.missing) EXPECT_TRUE(log.has(LogLevel::ERROR, m)) << c.what << " names " << m;
    }
    // A further second of frames shows that a ready song is not announced twice and that a refused
    // one is not announced late.
    eng.step_frames(60, FRAME);
    EXPECT_EQ(ready, c.missing.empty() ? 1 : 0) << c.what << ": nothing arrives later";
  }
}

TEST_F(HubTest, ADownloadedTrackThatCannotServeTheSongIsMovedAsideAndCountsAsMissing) {
  std::string tutorial;
  {
    std::ifstream in(std::string(TAPFALL_ASSETS_DIR) + "/MusicData/tutorial.mp3", std::ios::binary);
    tutorial.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Guards the third case: a quarter of a tiny or unreadable file would be refused for the wrong
  // reason.
  ASSERT_GT(tutorial.size(), 10000u);
  struct Case {
    const char* what;
    std::string bytes;
    float timeEnd;  ///< of the song's excerpt
    bool shipped;   ///< the game has its own copy
  };
  // The first two cases fail on content alone, since their excerpt end is 0. The third starts as
  // genuine audio and fails because a quarter of the track does not reach 25.
  const Case cases[] = {
      {"random bytes, shipped copy", std::string(150, '\x5a'), 0, true},
      {"random bytes, no shipped copy", std::string(150, '\x5a'), 0, false},
      {"cut short for the excerpt", tutorial.substr(0, tutorial.size() / 4), 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder d, a;
    engine::files() = engine::Files(d.path(), a.path());
    touch(d, "track.json");
    touch(d, "MusicData/track.mp3", c.bytes);
    // Written without explicit bytes, so the shipped copy is real audio and can replace the
    // refused download. That is why the first case expects nothing missing.
    if (c.shipped) touch(a, "MusicData/track.mp3");
    auto s = song(true, false);
    s->timeEnd = c.timeEnd;
    LogCapture log;
    const std::vector<std::string> expected =
        c.shipped ? std::vector<std::string>{} : std::vector<std::string>{"MusicData/track.mp3"};
    // The check itself renames the bad download, so the file tests below must come after it.
    EXPECT_EQ(GameStatic::MissingSongFiles(*s), expected);
    EXPECT_TRUE(log.has(LogLevel::ERROR, "MusicData/track.mp3 cannot be played"));
    EXPECT_FALSE(std::filesystem::exists(d.path() + "/MusicData/track.mp3"));
    EXPECT_TRUE(std::filesystem::exists(d.path() + "/MusicData/track.mp3.broken"));
  }
  // A whole track for the excerpt stays and counts.
  TempFolder d, a;
  engine::files() = engine::Files(d.path(), a.path());
  touch(d, "track.json");
  touch(d, "MusicData/track.mp3");
  auto s = song(true, false);
  // The full tutorial track reaches 12, so the same check that moved the shortened file leaves
  // this one alone.
  s->timeEnd = 12;
  EXPECT_TRUE(GameStatic::MissingSongFiles(*s).empty());
  EXPECT_TRUE(std::filesystem::exists(d.path() + "/MusicData/track.mp3"));
}

TEST_F(HubTest, ReadinessLogsBothFlagsAndRefusesAMissingRecord) {
  // Only the audio exists, so the two flags in the log line differ and a swapped pair would be
  // noticed.
  touch(assets, "MusicData/track.mp3");
  LogCapture log;
  hub->PlaySong(song(true, false), [] {});
  EXPECT_TRUE(log.has(LogLevel::INFO, "isSongDataReady :: False -- isSongAudioReady :: True"));
  int ready = 0;
  // A null record ends in a logged error and the callback is not run.
  hub->PlaySong(nullptr, [&] { ++ready; });
  EXPECT_EQ(ready, 0);
  EXPECT_TRUE(log.has(LogLevel::ERROR, "without a song record"));
}

TEST_F(HubTest, PresenceTests) {
  EXPECT_TRUE(GameStatic::hasSongData("TUTORIAL")) << "built-in ids match in any letter case";
  EXPECT_FALSE(GameStatic::hasSongData("track"));
  touch(data, "track.json");
  EXPECT_TRUE(GameStatic::hasSongData("track"));
  {
    LogCapture log;
    // track.json exists by now, so the answer is no because of the path in the id and not because
    // a file is absent.
    EXPECT_FALSE(GameStatic::hasSongData("../track"));
    EXPECT_TRUE(log.has(LogLevel::ERROR, "refused song id"));
  }
  // The last three flags are online, song data and vocals, so this song needs both of its tracks.
  Song vocal("track", "", "Track", "Singer", true, false, true, true);
  touch(assets, "MusicData/track_Backing.mp3");
  touch(assets, "MusicData/track_Vocals.mp3");
  EXPECT_FALSE(GameStatic::HasSongAudioFile(vocal)) << "the data folder only";
  touch(data, "MusicData/track_Backing.mp3");
  // One of the two tracks is not enough, even though the assets folder holds the other.
  EXPECT_FALSE(GameStatic::HasSongAudioFile(vocal));
  touch(data, "MusicData/track_Vocals.mp3");
  EXPECT_TRUE(GameStatic::HasSongAudioFile(vocal));
}

/* LIFECYCLE */

TEST_F(HubTest, TheNewestHubIsTheInstanceAndItsStartCountsALaunch) {
  EXPECT_EQ(GameStatic::ins.get(), hub);
  // Creating the component has already set the instance, but the launch is not counted until a
  // frame runs.
  EXPECT_FALSE(hub->isFirstTime);
  hub->songData = std::make_shared<SongData>();
  hub->songData->addSong("Tap", "", "Miss Metro", "tutorial");
  eng.frame(FRAME);
  EXPECT_TRUE(hub->isFirstTime);
  EXPECT_EQ(GamePrefs().get_int("number_time_play_game", 0), 1);
  EXPECT_TRUE(GameStatic::isSongUnlock("tutorial")) << "the start-up song pass ran with the scene's catalogue";
  TestHub* second = engine::create_node("Main 2")->add_component<TestHub>();
  EXPECT_EQ(GameStatic::ins.get(), second);
  eng.frame(FRAME);
  EXPECT_EQ(GamePrefs().get_int("number_time_play_game", 0), 1) << "a second hub in the same launch counts nothing";
  // Destroying the newest hub leaves no instance. The first hub still exists but does not take the
  // place back.
  engine::destroy(second->node());
  eng.frame(FRAME);
  EXPECT_TRUE(GameStatic::ins.is_none());
}

/* BACK KEY */

TEST_F(HubTest, BackKeyByScreenAndRoundState) {
  // One menu serves all cases with both panel flags down, so the call list is cleared before each
  // press.
  auto* menu = engine::create_node("Menu")->add_component<FakeMenu>();
  hub->mainUI = engine::Handle<MainUIBase>(menu);
  struct Case {
    ScreenType screen;
    std::optional<int> state;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {ScreenType::MAIN_MENU_SCREEN, std::nullopt, {"quit"}},
      {ScreenType::GAME_SCREEN, 0, {"menu"}},
      {ScreenType::GAME_SCREEN, 1, {}},
      {ScreenType::GAME_SCREEN, 2, {}},
      {ScreenType::GAME_SCREEN, 4, {}},
      {ScreenType::GAME_SCREEN, std::nullopt, {}},
      {ScreenType::GAME_SCREEN, 3, {}},  // game over with neither panel shown
  };
  for (const Case& c : cases) {
    menu->calls.clear();
    hub->currentScreen = c.screen;
    hub->roundState = c.state;
    pressBack();
    EXPECT_EQ(menu->calls, c.calls) << static_cast<int>(c.screen) << " / " << c.state.value_or(-1);
  }
}

TEST_F(HubTest, AtGameOverBackShowsTheResultsThenTheMenu) {
  auto* menu = engine::create_node("Menu")->add_component<FakeMenu>();
  hub->mainUI = engine::Handle<MainUIBase>(menu);
  hub->currentScreen = ScreenType::GAME_SCREEN;
  hub->roundState = 3;
  // Only the revival dialog is up, so the first press swaps it for the results. showGameResult
  // raises the other flag, which sends the second press on to the main menu.
  menu->revivalActive = true;
  pressBack();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"hide revival", "show result"}));
  pressBack();
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"hide revival", "show result", "hide result", "menu"}));
}

TEST_F(HubTest, ResetKeyWipesTheStoreOnlyInDebugBuilds) {
  GamePrefs().set_int("high_score_tutorial", 50);
  auto pressC = [&] {
    engine::Input::current()->feed_key(engine::Key::C, true);
    eng.frame(FRAME);
    engine::Input::current()->feed_key(engine::Key::C, false);
    eng.frame(FRAME);
  };
  // The same key is pressed in both modes, so the debug flag alone explains why 50 survives here
  // and becomes 0 below.
  pressC();
  EXPECT_EQ(GameStatic::getHighScore("tutorial"), 50);
  GameConstants::IS_DEBUG = true;
  LogCapture log;
  pressC();
  EXPECT_EQ(GameStatic::getHighScore("tutorial"), 0);
}

/* GAME SERVICES */

class CountingServices : public engine::GameServices {
 public:
  int signIns = 0;
  // Answers inside the call, unlike the local service, whose answer needs a later frame. The
  // connected flag is therefore already up when sign_in returns.
  void sign_in(std::function<void(bool)> done) override {
    ++signIns;
    done(true);
  }
  bool is_signed_in() const override { return signIns > 0; }
  void show_leaderboard() override {}
  void report_score(std::string_view, long long) override {}
};

TEST_F(HubTest, SignInHappensOnceAndTheLocalStandInAnswersOnALaterFrame) {
  // Static state that outlives a test, so it is lowered at both ends.
  GameStatic::IsConnectedGooglePlayService = false;
  GameStatic::ConnectToGooglePlayService();
  EXPECT_FALSE(GameStatic::IsConnectedGooglePlayService);
  LogCapture log;
  eng.step_frames(2, FRAME);
  EXPECT_TRUE(GameStatic::IsConnectedGooglePlayService);
  EXPECT_TRUE(log.has(LogLevel::INFO, "Connected to google play service :: True"));

  CountingServices services;
  GameStatic::setGameServices(&services);
  GameStatic::ConnectToGooglePlayService();
  EXPECT_EQ(services.signIns, 0) << "already connected";
  GameStatic::IsConnectedGooglePlayService = false;
  GameStatic::ConnectToGooglePlayService();
  // The first call has already connected, so this one must not reach the service and the count
  // stays at 1.
  GameStatic::ConnectToGooglePlayService();
  EXPECT_EQ(services.signIns, 1);
  // services lives on this stack frame, so the global pointer to it is cleared before the test
  // returns.
  GameStatic::setGameServices(nullptr);
  GameStatic::IsConnectedGooglePlayService = false;
}

}  // namespace
