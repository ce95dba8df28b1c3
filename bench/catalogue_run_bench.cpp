// The built game, headless, in child processes, against the reference server (run in this
// process) serving the sample folder with its own catalogue (8 songs) and with a catalogue of
// 99,000 songs in the same record format, side by side in one run. Peak resident memory of each
// child comes from wait4().
//
//   build/bench/catalogue_run_bench 2>/dev/null
//
// BM_Run: a first launch on an empty data folder with the backend: the catalogue is fetched and
//   stored, then free play opens the catalogue screen, "New" is pressed and "heart" searched.
//   peak_rss_MB; the time is the whole run.
// BM_StartToFirstRow: the next launch on that folder, straight into the catalogue screen and
//   without the backend: first_row_s is the time from starting the process to the first song row
//   the console lists; peak_rss_MB.
// BM_RefuseOverCap: a launch with the backend serving an answer of 100,001 songs in 16 MiB (over
//   the 100,000 the game takes) against the sample's: peak_rss_MB, and refused says the game
//   logged the refusal.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "engine/log/log.h"
#include "server/ReferenceServer.h"
#include "support/temp_data_folder.h"
#include "tests/support/generated_catalogue.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int BIG = 99000;
constexpr int OVER_CAP = 100001;
constexpr const char* ROW = "/SongRow/Face/";

struct ChildRun {
  bool started = false;
  int status = -1;
  double peakRssMb = 0;
  double seconds = 0;
  double firstRowSeconds = -1;  // when the output first named a song row
  std::string output;           // stdout and stderr together
};

// Runs the program with the arguments and `input` on its standard input.
ChildRun RunDirect(const std::vector<std::string>& argv, const std::string& input) {
  ChildRun run;
  int out[2], in[2];
  if (pipe(out) != 0) return run;
  if (pipe(in) != 0) return run;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    dup2(in[0], STDIN_FILENO);
    close(out[0]);
    close(out[1]);
    close(in[0]);
    close(in[1]);
    execv(args[0], args.data());
    _exit(127);
  }
  run.started = true;
  close(out[1]);
  close(in[0]);
  // The script is short: it fits the pipe at once.
  if (write(in[1], input.data(), input.size()) < 0) {
  }
  close(in[1]);
  char buffer[65536];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) {
      run.output.append(buffer, static_cast<size_t>(n));
      if (run.firstRowSeconds < 0 && run.output.find(ROW) != std::string::npos)
        run.firstRowSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    } else if (errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  rusage usage{};
  while (wait4(pid, &run.status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux gives kilobytes
  return run;
}

// A process's peak memory counts what it held before it started the game too, and a child
// forked from this one holds all of this one (the served catalogues, the server's copies):
// the games are started by a small process forked before any of that, which runs each one and
// sends back what it saw.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
bool WriteText(int fd, const std::string& text) {
  const uint64_t size = text.size();
  return WriteAll(fd, &size, sizeof size) && WriteAll(fd, text.data(), text.size());
}
bool ReadText(int fd, std::string& text) {
  uint64_t size = 0;
  if (!ReadAll(fd, &size, sizeof size)) return false;
  text.resize(size);
  return ReadAll(fd, text.data(), size);
}

struct Spawner {
  int requests = -1, answers = -1;
};
Spawner& spawner() {
  static Spawner s;
  return s;
}

void StartSpawner() {
  int toSpawner[2], fromSpawner[2];
  if (pipe(toSpawner) != 0 || pipe(fromSpawner) != 0) return;
  if (fork() == 0) {
    close(toSpawner[1]);
    close(fromSpawner[0]);
    for (;;) {
      std::string count, input;
      if (!ReadText(toSpawner[0], count)) _exit(0);
      std::vector<std::string> argv(std::stoul(count));
      for (auto& a : argv) ReadText(toSpawner[0], a);
      ReadText(toSpawner[0], input);
      const ChildRun run = RunDirect(argv, input);
      const double numbers[] = {run.started ? 1.0 : 0.0, static_cast<double>(run.status), run.peakRssMb, run.seconds,
                                run.firstRowSeconds};
      WriteAll(fromSpawner[1], numbers, sizeof numbers);
      WriteText(fromSpawner[1], run.output);
    }
  }
  close(toSpawner[0]);
  close(fromSpawner[1]);
  spawner().requests = toSpawner[1];
  spawner().answers = fromSpawner[0];
}

ChildRun RunChild(const std::vector<std::string>& argv, const std::string& input) {
  ChildRun run;
  const int to = spawner().requests, from = spawner().answers;
  if (to < 0 || !WriteText(to, std::to_string(argv.size()))) return run;
  for (const auto& a : argv) WriteText(to, a);
  WriteText(to, input);
  double numbers[5] = {};
  if (!ReadAll(from, numbers, sizeof numbers) || !ReadText(from, run.output)) return run;
  run.started = numbers[0] != 0;
  run.status = static_cast<int>(numbers[1]);
  run.peakRssMb = numbers[2];
  run.seconds = numbers[3];
  run.firstRowSeconds = numbers[4];
  return run;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string JsonText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The sample's catalogue with `extra` made-up songs after its own, each record padded to about
// `recordBytes` (0: no padding).
std::string CatalogueWith(int extra, size_t recordBytes) {
  std::string sample = ReadFile(fs::path(TAPFALL_SOURCE_DIR) / "server/sample/catalogue.json");
  const size_t end = sample.rfind(']', sample.find("\"list_ids\""));
  const SongList songs = catalogue_gen::Make(extra);
  std::string added;
  added.reserve(static_cast<size_t>(extra) * (recordBytes ? recordBytes : 150));
  for (int i = 0; i < extra; ++i) {
    std::string record = "{\"song_id\":\"srv_" + std::to_string(i) +
                         "\",\"song_name\":" + JsonText(songs[static_cast<size_t>(i)]->songName) +
                         ",\"singer_name\":" + JsonText(songs[static_cast<size_t>(i)]->singer) +
                         ",\"is_online_song\":false,\"has_song_data\":false";
    if (recordBytes > record.size() + 12)
      record += ",\"pad\":\"" + std::string(recordBytes - record.size() - 10, 'x') + "\"";
    added += "," + record + "}";
  }
  return sample.substr(0, end) + added + sample.substr(end);
}

// A copy of the sample folder with its catalogue replaced.
class ServedFolder {
 public:
  explicit ServedFolder(const std::string& catalogue) {
    fs::copy(fs::path(TAPFALL_SOURCE_DIR) / "server/sample", root_, fs::copy_options::recursive);
    std::ofstream(root_ / "catalogue.json", std::ios::binary) << catalogue;
    // An old folder, as a served one usually is.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (entry.is_regular_file()) fs::last_write_time(entry.path(), then);
  }
  std::string root() const { return root_.string(); }

 private:
  const testsupport::TempFolder folder_{"run-bench"};
  const fs::path root_ = folder_.path();
};

// A reference server on the folder, with the game's own key and secret.
class Backend {
 public:
  explicit Backend(const std::string& root)
      : server_(ReferenceServerOptions{.root = root,
                                       .key = GameConstants::APP_IDENTIFIERS().front(),
                                       .secret = GameConstants::APP_KEYS().front()}) {
    port_ = server_.start();
  }
  std::vector<std::string> Flags() const {
    const std::string url = "http://127.0.0.1:" + std::to_string(port_);
    return {"--backend-url", url, "--remote-config-url", url + "/config"};
  }

 private:
  ReferenceServer server_;
  int port_ = 0;
};

struct DataFolder {
  const testsupport::TempFolder folder{"run-bench-data"};
  const std::string path = folder.path();
};

std::vector<std::string> Game(const DataFolder& data, const std::string& scene, std::vector<std::string> more = {}) {
  // TAPFALL_BINARY in the environment runs another build of the game (an older one, say).
  const char* binary = std::getenv("TAPFALL_BINARY") ? std::getenv("TAPFALL_BINARY") : TAPFALL_BINARY;
  std::vector<std::string> argv{binary,     "--headless", "--console", "--data-dir", data.path,
                                "--window", "720x1600",   "--scene",   scene};
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

const char* const FETCH_AND_OPEN =
    "wait 20\npress FreePlay\nwait-scene LevelSelect 30\nwait 1\nbuttons\npress TabNew\nwait 0.5\n"
    "press SearchField\ntype heart\npress Search\nwait 0.5\nbuttons\nquit\n";
const char* const OPEN = "wait-scene LevelSelect 30\nbuttons\npress TabNew\nwait 0.5\nbuttons\nquit\n";

bool Ok(benchmark::State& state, const ChildRun& run) {
  if (!run.started || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
    state.SkipWithError(("the game ended with status " + std::to_string(run.status) + ": " +
                         run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0))
                            .c_str());
    return false;
  }
  return true;
}

// The folders are made once for every case.
struct Folders {
  ServedFolder sample{CatalogueWith(0, 0)};
  ServedFolder big{CatalogueWith(BIG, 0)};
  ServedFolder overCap{CatalogueWith(OVER_CAP, 160)};
};
Folders& folders() {
  static Folders f;
  return f;
}

const ServedFolder& FolderOf(int which) { return which == 0 ? folders().sample : folders().big; }

void BM_Run(benchmark::State& state) {
  Backend backend(FolderOf(static_cast<int>(state.range(0))).root());
  double peak = 0;
  for (auto _ : state) {
    DataFolder data;
    const ChildRun run = RunChild(Game(data, "ModeSelect", backend.Flags()), FETCH_AND_OPEN);
    state.SetIterationTime(run.seconds);
    if (!Ok(state, run)) return;
    if (run.output.find("Unlock_copper_sky") == std::string::npos)
      return state.SkipWithError("the server's catalogue does not show");
    peak = std::max(peak, run.peakRssMb);
  }
  state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_Run)->Arg(0)->Arg(BIG)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);

void BM_StartToFirstRow(benchmark::State& state) {
  Backend backend(FolderOf(static_cast<int>(state.range(0))).root());
  DataFolder data;
  const ChildRun fetched = RunChild(Game(data, "ModeSelect", backend.Flags()), "wait 20\nquit\n");
  if (!Ok(state, fetched)) return;
  double peak = 0, firstRow = 0;
  for (auto _ : state) {
    const ChildRun run = RunChild(Game(data, "LevelSelect"), OPEN);
    if (!Ok(state, run)) return;
    if (run.firstRowSeconds < 0 || run.output.find("Unlock_copper_sky") == std::string::npos)
      return state.SkipWithError("the server's catalogue does not show");
    state.SetIterationTime(run.firstRowSeconds);
    peak = std::max(peak, run.peakRssMb);
    firstRow = std::max(firstRow, run.firstRowSeconds);
  }
  state.counters["peak_rss_MB"] = peak;
  state.counters["first_row_s"] = firstRow;
}
BENCHMARK(BM_StartToFirstRow)->Arg(0)->Arg(BIG)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RefuseOverCap(benchmark::State& state) {
  const bool over = state.range(0) != 0;
  Backend backend(over ? folders().overCap.root() : folders().sample.root());
  double peak = 0;
  bool refused = false;
  for (auto _ : state) {
    DataFolder data;
    const ChildRun run = RunChild(Game(data, "ModeSelect", backend.Flags()), "wait 10\nquit\n");
    state.SetIterationTime(run.seconds);
    if (!Ok(state, run)) return;
    refused = run.output.find("songs, more than the 100000 the game takes") != std::string::npos;
    peak = std::max(peak, run.peakRssMb);
  }
  state.counters["peak_rss_MB"] = peak;
  state.counters["refused"] = refused ? 1 : 0;
}
BENCHMARK(BM_RefuseOverCap)->Arg(0)->Arg(OVER_CAP)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  StartSpawner();  // first, while this process is small
  engine::set_log_min_level(engine::LogLevel::ERROR);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
