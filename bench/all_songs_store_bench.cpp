// Cost of storing the backend's all-songs answer on the SQLite preferences store, at 1k, 10k and
// 100k songs: the time the main thread spends on it, the longest frame while it is stored, and
// how many times the disk is made to sync (fsync and fdatasync calls: main_syncs on the main
// thread, syncs in the whole process, the store's copying of its log into place included).
//
//   build/bench/all_songs_store_bench --benchmark_filter=Frames
//
// BM_StoreAllSongsAnswerAtOnce hands the answer to the store in one call, as a test does;
// BM_StoreAllSongsAnswerOverFrames is the game's path: the answer is read on the background
// worker and stored a share per frame while the frames go on.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "core/GamePrefs.h"
#include "core/GameStatic.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "remote/GSHelper.h"
#include "support/temp_data_folder.h"

namespace {

std::atomic<long> syncs{0};
std::atomic<long> mainSyncs{0};
thread_local bool onMainThread = false;

}  // namespace

// The store reaches the disk's sync through these (SQLite calls them from its shared library);
// each call is counted and passed on.
extern "C" int fsync(int fd) {
  using Fn = int (*)(int);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
  syncs.fetch_add(1, std::memory_order_relaxed);
  if (onMainThread) mainSyncs.fetch_add(1, std::memory_order_relaxed);
  return real(fd);
}
extern "C" int fdatasync(int fd) {
  using Fn = int (*)(int);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fdatasync"));
  syncs.fetch_add(1, std::memory_order_relaxed);
  if (onMainThread) mainSyncs.fetch_add(1, std::memory_order_relaxed);
  return real(fd);
}

namespace {

using Clock = std::chrono::steady_clock;

// Lets work the store left to a thread of its own end before the syncs are read.
void settle() {
  GamePrefs().save();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An answer of `count` server songs with records of the size the reference server sends.
std::string answerOf(int count, int generation) {
  std::string text = "{\"new_version\":" + std::to_string(generation) + ",\"list_songs\":[";
  text.reserve(static_cast<std::size_t>(count) * 150 + 64);
  for (int i = 0; i < count; ++i) {
    text += "{\"song_id\":\"server_song_" + std::to_string(i) + "\",\"song_name\":\"Server Song " + std::to_string(i) +
            " v" + std::to_string(generation) +
            "\",\"singer_name\":\"Singer Name\",\"is_online_song\":false,\"has_song_data\":true}";
    if (i + 1 < count) text += ",";
  }
  return text + "],\"list_ids\":[]}";
}

// The game's store on a file in a fresh folder (the folder's disk is the one /tmp is on), with
// an engine to step frames.
class World {
 public:
  World() {
    openGamePrefs(folder_ + "/prefs.db");
    engine_.emplace();
    GSHelper::ResetForTests();  // an earlier world's engine destroyed its helper
  }
  ~World() {
    engine_.reset();
    GamePrefs().open_memory();
  }
  engine::Engine& engine() { return *engine_; }

 private:
  const testsupport::TempDataFolder data_{"bench-songs", "", ""};
  const std::string folder_ = data_.data();
  std::optional<engine::Engine> engine_;
};

void BM_StoreAllSongsAnswerAtOnce(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  int generation = 0;
  double mainMillis = 0;
  const long syncsBefore = syncs.load();
  const long mainSyncsBefore = mainSyncs.load();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string answer = answerOf(count, ++generation);
    state.ResumeTiming();
    const auto start = Clock::now();
    const bool stored = GSHelper::StoreAllSongData("{}", answer);
    mainMillis += millisSince(start);
    if (!stored) state.SkipWithError("the answer was not stored");
  }
  settle();
  const auto n = static_cast<double>(state.iterations());
  state.counters["main_ms"] = mainMillis / n;
  state.counters["longest_frame_ms"] = mainMillis / n;  // it is all one call
  state.counters["main_syncs"] = static_cast<double>(mainSyncs.load() - mainSyncsBefore) / n;
  state.counters["syncs"] = static_cast<double>(syncs.load() - syncsBefore) / n;
}
BENCHMARK(BM_StoreAllSongsAnswerAtOnce)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_StoreAllSongsAnswerOverFrames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  int generation = 0;
  double mainMillis = 0;
  double longestFrame = 0;
  long frames = 0;
  const long syncsBefore = syncs.load();
  const long mainSyncsBefore = mainSyncs.load();
  for (auto _ : state) {
    state.PauseTiming();
    std::string answer = answerOf(count, ++generation);
    state.ResumeTiming();
    std::optional<bool> stored;
    auto start = Clock::now();
    GSHelper::StoreAllSongDataInBackground("{}", std::move(answer), [&](bool ok) { stored = ok; });
    mainMillis += millisSince(start);
    while (!stored) {
      start = Clock::now();
      world.engine().frame(1.0f / 60.0f);
      const double frame = millisSince(start);
      mainMillis += frame;
      longestFrame = std::max(longestFrame, frame);
      ++frames;
      // The frames of a game that draws at 60 per second, so the reading has time to run.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!*stored) state.SkipWithError("the answer was not stored");
  }
  settle();
  const auto n = static_cast<double>(state.iterations());
  state.counters["main_ms"] = mainMillis / n;
  state.counters["longest_frame_ms"] = longestFrame;
  state.counters["main_syncs"] = static_cast<double>(mainSyncs.load() - mainSyncsBefore) / n;
  state.counters["syncs"] = static_cast<double>(syncs.load() - syncsBefore) / n;
  state.counters["frames"] = static_cast<double>(frames) / n;
}
BENCHMARK(BM_StoreAllSongsAnswerOverFrames)
    ->Arg(8)  // the server sample's catalogue
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(99000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  onMainThread = true;
  engine::set_log_min_level(engine::LogLevel::WARNING);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
