// Cost of the stored state on the SQLite preferences store: reads come from the store's cache,
// every write is flushed to disk before it returns.
//
// BM_OpenStoreOfRecords/<songs>/<kept>: open() of a store holding a server catalogue of that many
//   song records (the sample's 8, or 99,000) beside a player's keys; kept 1 leaves the records in
//   the file as the game does (keep_on_disk), 0 holds them in memory. held_MB is what the open
//   store holds on the heap.
// BM_ReadStringsUnder/<songs>: every record read through read_strings_under() a share of 4,096
//   rows a call; longest_share_ms is the longest call.
// BM_FindEveryRecord/<songs>/<kept>: find_string() of every record by its key, one by one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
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

// A store file holding `songs` server records as the game stores them (one bulk write), with a
// player's keys beside them; made once per size for the whole run.
class CatalogueStore {
 public:
  explicit CatalogueStore(int songs) : songs_(songs) {
    engine::Prefs prefs;
    prefs.open(path());
    for (int i = 0; i < 100; ++i) {
      prefs.set_int("high_score_song" + std::to_string(i), 1000 + i);
      prefs.set_int("unlock_song_song" + std::to_string(i), i % 2);
    }
    prefs.save();
    engine::Prefs::Rows rows;
    for (int i = 0; i < songs; ++i)
      rows.emplace_back(key(i),
                        "{\"song_id\":\"server_song_" + std::to_string(i) + "\",\"song_name\":\"Server Song " +
                            std::to_string(i) +
                            "\",\"singer_name\":\"Singer Name\",\"is_online_song\":false,\"has_song_data\":true}");
    prefs.save_bulk(std::move(rows));
  }
  static const CatalogueStore& of(int songs) {
    static std::map<int, std::unique_ptr<CatalogueStore>> made;
    auto& store = made[songs];
    if (!store) store = std::make_unique<CatalogueStore>(songs);
    return *store;
  }
  std::string path() const { return temp_.path() + "/prefs.db"; }
  static std::string key(int i) {
    return std::string(GameStatic::PREFIX_SONG_INFO) + "server_song_" + std::to_string(i);
  }
  int songs() const { return songs_; }

 private:
  const testsupport::TempFolder temp_{"bench-records"};
  int songs_;
};

double heapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_OpenStoreOfRecords(benchmark::State& state) {
  const CatalogueStore& store = CatalogueStore::of(static_cast<int>(state.range(0)));
  const bool kept = state.range(1) != 0;
  double held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto prefs = std::make_unique<engine::Prefs>();
    if (kept) prefs->keep_on_disk(GameStatic::PREFIX_SONG_INFO);
    const double before = heapMb();
    state.ResumeTiming();
    prefs->open(store.path());
    state.PauseTiming();
    held = heapMb() - before;
    if (prefs->get_int("high_score_song7") != 1007) state.SkipWithError("the store was not read");
    prefs.reset();
    state.ResumeTiming();
  }
  state.counters["held_MB"] = held;
}
BENCHMARK(BM_OpenStoreOfRecords)
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({99000, 0})
    ->Args({99000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ReadStringsUnder(benchmark::State& state) {
  const CatalogueStore& store = CatalogueStore::of(static_cast<int>(state.range(0)));
  engine::Prefs prefs;
  prefs.keep_on_disk(GameStatic::PREFIX_SONG_INFO);
  prefs.open(store.path());
  double longest = 0;
  std::size_t rows = 0;
  for (auto _ : state) {
    std::int64_t cursor = 0;
    std::size_t bytes = 0;
    rows = 0;
    for (bool done = false; !done;) {
      const auto start = std::chrono::steady_clock::now();
      done = prefs.read_strings_under(GameStatic::PREFIX_SONG_INFO, cursor, 4096,
                                      [&](std::string_view, std::string_view text) {
                                        ++rows;
                                        bytes += text.size();
                                      });
      longest = std::max(longest,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(bytes);
  }
  if (rows != static_cast<std::size_t>(store.songs())) state.SkipWithError("not every record was visited");
  state.counters["longest_share_ms"] = longest;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}
BENCHMARK(BM_ReadStringsUnder)->Arg(8)->Arg(99000)->Unit(benchmark::kMillisecond);

void BM_FindEveryRecord(benchmark::State& state) {
  const CatalogueStore& store = CatalogueStore::of(static_cast<int>(state.range(0)));
  engine::Prefs prefs;
  if (state.range(1) != 0) prefs.keep_on_disk(GameStatic::PREFIX_SONG_INFO);
  prefs.open(store.path());
  std::vector<std::string> keys;
  for (int i = 0; i < store.songs(); ++i) keys.push_back(CatalogueStore::key(i));
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& key : keys)
      if (const std::string* text = prefs.find_string(key)) bytes += text->size();
    if (bytes == 0) state.SkipWithError("no record was found");
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * store.songs());
}
BENCHMARK(BM_FindEveryRecord)
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({99000, 0})
    ->Args({99000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::set_log_min_level(engine::LogLevel::WARNING);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
