// The catalogue screen ("LevelSelect") over generated catalogues of 10 to 300k songs, headless.
//
// BM_CatalogueScroll: one frame of the screen while its list scrolls 37 canvas units a frame (a
// steady drag; a new row every few frames), the whole frame timed. It should not grow with the
// catalogue: compare each count with /10.
// BM_CatalogueSearch: the search button with a text in the field, from the whole catalogue each
// time (the list shown included). The second argument picks the text: 0 "mai thu" (a few dozen
// songs at 100k), 1 "heart" (some thousands), 2 "a" (most of the catalogue).
// BM_CatalogueOpen: loading the screen until its list shows all songs (manual time).
//
// The first half of every catalogue is played, so the notice row sits in the middle of the list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "core/LaunchCount.h"
#include "core/SongData.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_input.h"
#include "gameplay/GameHub.h"
#include "gameplay/GameScene.h"
#include "menus/HomeController.h"
#include "menus/ListSongController.h"
#include "menus/MainUI.h"
#include "menus/MenuScenes.h"
#include "menus/SongUI.h"
#include "services/SceneFlow.h"
#include "support/temp_data_folder.h"
#include "tests/support/generated_catalogue.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A headless engine with the game's assets, a fresh data folder, an in-memory store and a hub
// whose catalogue is `songs` generated songs.
class CatalogueWorld {
 public:
  explicit CatalogueWorld(int songs) {
    engine::set_log_min_level(engine::LogLevel::ERROR);
    GamePrefs().open_memory();
    LaunchCount::ForgetThisLaunch();
    HomeController::ForgetLaunch();
    SongUI::ForgetStart();
    engine::install_ui(engine);
    RegisterGameContent();
    RegisterMenuContent();
    GameStatic* hub = EnsureGameHub();
    auto data = std::make_shared<SongData>();
    data->listSong = catalogue_gen::Make(songs);
    for (int i = 0; i < songs / 2; ++i) GameStatic::setSongStatus(data->listSong[static_cast<size_t>(i)]->id, 1);
    hub->songData = data;
  }
  ~CatalogueWorld() { GamePrefs().open_memory(); }
  CatalogueWorld(const CatalogueWorld&) = delete;
  CatalogueWorld& operator=(const CatalogueWorld&) = delete;

  // Loads the screen and steps it until the list shows.
  ListSongController* Open() {
    engine.tree().load_scene_now(LEVEL_SELECT_SCENE);
    for (int i = 0; i < 3; ++i) engine.frame(FRAME);
    return MainUI::ins ? MainUI::ins->listSongController.get() : nullptr;
  }

  engine::Engine engine;

 private:
  const testsupport::TempDataFolder folder_{"catalogue-bench"};
};

void BM_CatalogueScroll(benchmark::State& state) {
  CatalogueWorld world(static_cast<int>(state.range(0)));
  ListSongController* list = world.Open();
  engine::ScrollView* scroll = list ? list->scrollRect.get() : nullptr;
  engine::Node* content = scroll ? scroll->content.get() : nullptr;
  if (!content || !content->rect_transform()) {
    state.SkipWithError("the catalogue screen has no list");
    return;
  }
  list->loadListSong(ListSongController::ALL_SONGS, false);
  world.engine.frame(FRAME);
  const float range =
      content->rect_transform()->size_delta.y - scroll->node()->rect_transform()->size_delta.y;  // canvas units
  float y = 0;
  for (auto _ : state) {
    y += 37;
    if (y > range) y = 0;  // the short lists start over; a long one never gets there
    content->rect_transform()->anchored_position.y = y;
    world.engine.frame(FRAME);
  }
}
BENCHMARK(BM_CatalogueScroll)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMicrosecond);

void BM_CatalogueSearch(benchmark::State& state) {
  CatalogueWorld world(static_cast<int>(state.range(0)));
  ListSongController* list = world.Open();
  engine::TextInput* field = list ? list->searchInputField.get() : nullptr;
  if (!field) {
    state.SkipWithError("the catalogue screen has no search field");
    return;
  }
  const char* texts[] = {"mai thu", "heart", "a"};
  field->set_text(texts[state.range(1)]);
  size_t found = 0;
  for (auto _ : state) {
    list->onToggleSearchBySongName();  // from the whole catalogue every time
    list->searchSong();
    found = list->listSongs.size();
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_CatalogueSearch)->ArgsProduct({{10, 1000, 10000, 100000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_CatalogueOpen(benchmark::State& state) {
  CatalogueWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ListSongController* list = world.Open();
    const auto t1 = std::chrono::steady_clock::now();
    if (!list || list->RowCount() == 0) {
      state.SkipWithError("the catalogue screen shows no rows");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_CatalogueOpen)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
