// The catalogue screen ("LevelSelect") on a stored server catalogue, the game's own path: the
// backend's all-songs answer is stored in the preferences store (a file) the way the game stores
// it, then the screen reads it back from there. Each case runs on the server's sample catalogue
// (argument 0: server/sample/catalogue.json, 8 songs) and on made-up answers of 10,000, 99,000
// and 100,000 songs, side by side in one run.
//
//   build/bench/server_catalogue_bench 2>/dev/null
//
// BM_OpeningFrame: the screen loaded and stepped until its list shows rows, with the stored
//   catalogue not read yet in this process (the new-songs flag is raised before each opening, so
//   the catalogue is read again): longest_frame_ms, and the whole opening as the time.
// BM_OpeningFrameAfterMenus: the same after two seconds of the mode selection's frames, the way a
//   player reaches the screen (the game reads the stored catalogue behind the menus).
// BM_SearchPress: the Search button with "heart" in the field, from the whole catalogue each time.
// BM_NewTabPress, BM_FavouriteTabPress, BM_AllTabPress: a press on the tab (MainUI's handler).
//   "All" walks the catalogue's unlock states up to the first locked song, which is in the middle.
//
// The first half of every catalogue is unlocked and every 100th song is a favourite.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/LaunchCount.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_input.h"
#include "gameplay/GameHub.h"
#include "gameplay/GameScene.h"
#include "menus/HomeController.h"
#include "menus/ListSongController.h"
#include "menus/MainUI.h"
#include "menus/MenuScenes.h"
#include "menus/SongUI.h"
#include "remote/GSHelper.h"
#include "services/SceneFlow.h"
#include "support/temp_data_folder.h"
#include "tests/support/generated_catalogue.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The answer of `count` server songs in the sample's record format, titles and singers made up
// (some with Vietnamese letters); 0 is the sample's own answer.
std::string answerOf(int count) {
  if (count == 0) return readFile(std::string(TAPFALL_SOURCE_DIR) + "/server/sample/catalogue.json");
  const SongList songs = catalogue_gen::Make(count);
  std::string text = "{\"new_version\":7,\"list_songs\":[";
  text.reserve(static_cast<size_t>(count) * 150 + 64);
  for (int i = 0; i < count; ++i) {
    if (i) text += ',';
    text += "{\"song_id\":\"srv_" + std::to_string(i) + "\",\"song_name\":" + jsonText(songs[i]->songName) +
            ",\"singer_name\":" + jsonText(songs[i]->singer) +
            ",\"is_online_song\":false,\"has_song_data\":" + (i % 2 ? "true" : "false") + "}";
  }
  return text + "],\"list_ids\":[]}";
}

// A headless engine with the game's assets, a fresh data folder whose store holds the stored
// answer of `count` songs, and the game's hub.
class World {
 public:
  explicit World(int count) {
    engine::set_log_min_level(engine::LogLevel::ERROR);
    openGamePrefs(folder_ + "/prefs.db");
    LaunchCount::ForgetThisLaunch();
    HomeController::ForgetLaunch();
    SongUI::ForgetStart();
    engine::install_ui(engine);
    RegisterGameContent();
    RegisterMenuContent();
    EnsureGameHub();
    // As the game has it: the stored catalogue is read over the frames ahead of the screen.
    engine::Node* preparer = engine::create_node("CataloguePreparer");
    preparer->keep_across_loads();
    preparer->add_component<CataloguePreparer>();
    stored = GSHelper::StoreAllSongData("{}", answerOf(count));
    const auto ids = GameStatic::GetListAllSongsFromServer().value_or(std::vector<std::string>{});
    songs = ids.size();
    {
      engine::Prefs::Group group(GamePrefs());
      for (size_t i = 0; i < ids.size(); ++i) {
        if (i < ids.size() / 2) GamePrefs().set_int(GameStatic::PREFIX_UNLOCK_SONG + ids[i], 1);
        if (i % 100 == 7) GamePrefs().set_int(GameStatic::PREFIX_FAVORITE_SONG + ids[i], 1);
      }
    }
  }
  ~World() { GamePrefs().open_memory(); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Loads the screen and steps it until its list shows rows; the longest frame in `longest`.
  ListSongController* Open(double& longest) {
    longest = 0;
    auto start = Clock::now();
    engine.tree().load_scene_now(LEVEL_SELECT_SCENE);
    double first = millisSince(start);
    for (int i = 0; i < 20; ++i) {
      start = Clock::now();
      engine.frame(FRAME);
      longest = std::max(longest, first + millisSince(start));
      first = 0;
      ListSongController* list = MainUI::ins ? MainUI::ins->listSongController.get() : nullptr;
      if (list && list->RowCount() > 0 && i >= 1) return list;
    }
    return nullptr;
  }

  engine::Engine engine;
  bool stored = false;
  size_t songs = 0;

 private:
  const testsupport::TempDataFolder data_{"server-catalogue-bench"};
  const std::string folder_ = data_.data();
};

// The screen, open on "All", for the presses below.
struct OpenWorld {
  explicit OpenWorld(int count) : world(count) {
    double longest = 0;
    list = world.Open(longest);
  }
  World world;
  ListSongController* list = nullptr;
};

void BM_OpeningFrame(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  if (!world.stored) return state.SkipWithError("the answer was not stored");
  double worst = 0;
  for (auto _ : state) {
    // The catalogue as a launch first meets it: not read yet.
    GameStatic::SetRecentAddNewSongsFlag(1);
    double longest = 0;
    const auto start = Clock::now();
    ListSongController* list = world.Open(longest);
    state.SetIterationTime(millisSince(start) / 1000.0);
    if (!list) return state.SkipWithError("the catalogue screen shows no rows");
    worst = std::max(worst, longest);
    state.counters["rows"] = list->RowCount();
  }
  state.counters["longest_frame_ms"] = worst;
  state.counters["songs"] = static_cast<double>(world.songs);
}
BENCHMARK(BM_OpeningFrame)->Arg(0)->Arg(99000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The game's road: the catalogue not read yet as the menus before the screen show (two seconds
// of mode selection's frames), then the screen. longest_menu_frame_ms is the longest of the menus'
// frames while the catalogue is read behind them.
void BM_OpeningFrameAfterMenus(benchmark::State& state) {
  World world(static_cast<int>(state.range(0)));
  if (!world.stored) return state.SkipWithError("the answer was not stored");
  double worst = 0, worstMenu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.engine.tree().load_scene_now(MODE_SELECT_SCENE);
    GameStatic::SetRecentAddNewSongsFlag(1);
    for (int i = 0; i < 120; ++i) {
      const auto start = Clock::now();
      world.engine.frame(FRAME);
      // The first frames are the mode selection's own start, whatever the catalogue.
      if (i >= 2) worstMenu = std::max(worstMenu, millisSince(start));
    }
    state.ResumeTiming();
    double longest = 0;
    const auto start = Clock::now();
    ListSongController* list = world.Open(longest);
    state.SetIterationTime(millisSince(start) / 1000.0);
    if (!list) return state.SkipWithError("the catalogue screen shows no rows");
    worst = std::max(worst, longest);
  }
  state.counters["longest_frame_ms"] = worst;
  state.counters["longest_menu_frame_ms"] = worstMenu;
}
BENCHMARK(BM_OpeningFrameAfterMenus)->Arg(0)->Arg(99000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchPress(benchmark::State& state) {
  OpenWorld open(static_cast<int>(state.range(0)));
  engine::TextInput* field = open.list ? open.list->searchInputField.get() : nullptr;
  if (!field) return state.SkipWithError("the catalogue screen has no search field");
  field->set_text("heart");
  size_t found = 0;
  for (auto _ : state) {
    open.list->onToggleSearchBySongName();  // from the whole catalogue every time
    open.list->searchSong();
    found = open.list->listSongs.size();
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchPress)->Arg(0)->Arg(99000)->Unit(benchmark::kMillisecond);

void pressTab(benchmark::State& state, int kind) {
  OpenWorld open(static_cast<int>(state.range(0)));
  if (!open.list || !MainUI::ins) return state.SkipWithError("the catalogue screen has no list");
  size_t rows = 0;
  for (auto _ : state) {
    MainUI::ins->currentTab = 0;  // a press on the tab already shown does nothing
    MainUI::ins->selectListSong(kind);
    rows = open.list->listSongs.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_NewTabPress(benchmark::State& state) { pressTab(state, ListSongController::NEWS_SONGS); }
BENCHMARK(BM_NewTabPress)->Arg(0)->Arg(10000)->Arg(99000)->Unit(benchmark::kMillisecond);

void BM_FavouriteTabPress(benchmark::State& state) { pressTab(state, ListSongController::FAVOURITE_SONGS); }
BENCHMARK(BM_FavouriteTabPress)->Arg(0)->Arg(99000)->Unit(benchmark::kMillisecond);

void BM_AllTabPress(benchmark::State& state) { pressTab(state, ListSongController::ALL_SONGS); }
BENCHMARK(BM_AllTabPress)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
