// Cost of the stored state on the SQLite preferences store: reads come from the store's cache,
// every write is flushed to disk before it returns.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "support/temp_data_folder.h"

namespace {

// The game's store on a file in a fresh folder, filled like a player's after some weeks of play.
class StoreOnDisk {
 public:
  StoreOnDisk() {
    openGamePrefs(folder_ + "/prefs.db");
    for (int i = 0; i < 100; ++i) {
      GamePrefs().set_int("high_score_song" + std::to_string(i), 1000 + i);
      GamePrefs().set_int("unlock_song_song" + std::to_string(i), i % 2);
      GamePrefs().set_int("high_score_star_song" + std::to_string(i), i % 4);
    }
    GamePrefs().save();
  }
  ~StoreOnDisk() { GamePrefs().open_memory(); }

 private:
  const testsupport::TempFolder temp_{"bench"};
  const std::string folder_ = temp_.path();
};

std::vector<std::string> songIds() {
  std::vector<std::string> ids;
  for (int i = 0; i < 100; ++i) ids.push_back("song" + std::to_string(i));
  return ids;
}

// 10,000 reads per iteration: best score, unlock state and stars of 100 songs, round and round.
void BM_GameStaticReads10000(benchmark::State& state) {
  StoreOnDisk store;
  const auto ids = songIds();
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < 10000; ++i) {
      const std::string& id = ids[static_cast<size_t>(i % 100)];
      switch (i % 3) {
        case 0:
          sum += GameStatic::getHighScore(id);
          break;
        case 1:
          sum += GameStatic::isSongUnlock(id) ? 1 : 0;
          break;
        default:
          sum += GameStatic::getHighScoreStar(id);
          break;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GameStaticReads10000)->Unit(benchmark::kMillisecond);

// 1,000 writes per iteration, each a new best score flushed to disk before it returns.
void BM_GameStaticFlushedWrites1000(benchmark::State& state) {
  StoreOnDisk store;
  int score = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) GameStatic::saveHighScore("song7", ++score + 100000);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GameStaticFlushedWrites1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  engine::set_log_min_level(engine::LogLevel::WARNING);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
