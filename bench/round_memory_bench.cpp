// A whole round's memory does not grow with the song's length. Runs the built game twice, each
// time in a child process with a fresh data folder: `tapfall --headless --autoplay` on the 32 s
// tutorial, then the same on a 3-minute two-track (backing + vocals) take of the tutorial made
// here with the song tools (not committed: 3 MB of MP3). The long take is shown to the game
// through an assets folder of links to the real one, where only the tutorial's tracks, charts and
// catalogue entry are swapped. Each child's peak resident memory comes from wait4():
//   peak_rss_tutorial_round_MB, peak_rss_3min_round_MB, extra_MB (aim: within 15 MB)
//   round_tutorial_s, round_3min_s   the game time each run took, the results screens included
//   make_s                           how long the song tools took to make the long take
// Both rounds must end with every box PERFECT and no miss, or the figures would not be rounds.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_data_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr double LONG_SONG_SECONDS = 180;

struct ChildRun {
  bool started = false;
  int status = -1;
  double peakRssMb = 0;
  std::string output;  // stdout and stderr together
};

// Runs the program with the arguments, collecting what it prints, and its peak memory.
ChildRun RunChild(const std::vector<std::string>& argv) {
  ChildRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return run;
  }
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(args[0], args.data());
    _exit(127);
  }
  run.started = true;
  close(pipeFds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) run.output.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR) break;
  }
  close(pipeFds[0]);
  rusage usage{};
  while (wait4(pid, &run.status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux gives kilobytes
  return run;
}

std::string LastLines(const std::string& text, int count) {
  size_t at = text.size();
  for (int i = 0; i <= count && at != std::string::npos && at > 0; ++i) at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

// What one autoplayed round printed: its game time, and whether it was all PERFECT with no miss.
struct RoundOutcome {
  double gameSeconds = 0;
  std::string problem;  // empty when the round is one to measure
};

RoundOutcome ReadRound(const ChildRun& run) {
  RoundOutcome outcome;
  if (!run.started) {
    outcome.problem = "could not start the game";
    return outcome;
  }
  std::istringstream lines(run.output);
  std::string autoplayLine;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("tapfall: autoplay ", 0) == 0) autoplayLine = line;
    const size_t timeAt = line.rfind(" s game time)");
    if (line.rfind("tapfall: ran ", 0) == 0 && timeAt != std::string::npos) {
      const size_t open = line.rfind('(', timeAt);
      if (open != std::string::npos) outcome.gameSeconds = std::atof(line.c_str() + open + 1);
    }
  }
  int perfect = -1, good = -1, cool = -1, bad = -1, misses = -1;
  const size_t judged = autoplayLine.find("PERFECT ");
  const bool parsed = judged != std::string::npos &&
                      std::sscanf(autoplayLine.c_str() + judged, "PERFECT %d GOOD %d COOL %d BAD %d | misses %d",
                                  &perfect, &good, &cool, &bad, &misses) == 5;
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
    outcome.problem = "the game exited with status " + std::to_string(run.status);
  else if (!parsed) outcome.problem = "no round report";
  else if (perfect <= 0 || good != 0 || cool != 0 || bad != 0 || misses != 0)
    outcome.problem = "not every box was PERFECT";
  else if (autoplayLine.find(" | lost") != std::string::npos ||
           autoplayLine.find(" | not finished") != std::string::npos)
    outcome.problem = "the round did not finish";
  if (!outcome.problem.empty()) outcome.problem += ":\n" + LastLines(run.output, 6);
  return outcome;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The catalogue with the tutorial marked as having vocals, so the game plays both tracks.
std::optional<std::string> CatalogueWithTutorialVocals(const std::string& catalogue) {
  const size_t entry = catalogue.find("\"id\": \"tutorial\"");
  if (entry == std::string::npos) return std::nullopt;
  const std::string flag = "\"hasVocal\": false";
  const size_t at = catalogue.find(flag, entry);
  const size_t nextEntry = catalogue.find("\"id\":", entry + 1);
  if (at == std::string::npos || (nextEntry != std::string::npos && at > nextEntry)) return std::nullopt;
  std::string changed = catalogue;
  changed.replace(at, flag.size(), "\"hasVocal\": true");
  return changed;
}

// An assets folder that is the real one, except where the generated folder has its own files
// (the tutorial's tracks and charts) and for the catalogue; the tutorial's one-track file is
// left out so that nothing could play it by mistake. Returns an error, or empty.
std::string MakeOverlay(const fs::path& real, const fs::path& generated, const fs::path& overlay) {
  std::error_code ec;
  fs::create_directories(overlay, ec);
  for (const auto& entry : fs::directory_iterator(real, ec)) {
    const std::string name = entry.path().filename().string();
    if (name != "MusicData" && name != "Level" && name != "catalogue") {
      fs::create_directory_symlink(entry.path(), overlay / name, ec);
      if (ec) return "cannot link " + entry.path().string() + ": " + ec.message();
      continue;
    }
    fs::create_directory(overlay / name, ec);
    for (const auto& file : fs::directory_iterator(entry.path(), ec)) {
      const std::string fileName = file.path().filename().string();
      if (fileName == "tutorial.mp3" || fs::exists(generated / name / fileName)) continue;
      if (name == "catalogue" && fileName == "song_data.json") continue;
      fs::create_symlink(file.path(), overlay / name / fileName, ec);
      if (ec) return "cannot link " + file.path().string() + ": " + ec.message();
    }
    if (fs::exists(generated / name)) {
      for (const auto& file : fs::directory_iterator(generated / name, ec)) {
        fs::create_symlink(file.path(), overlay / name / file.path().filename(), ec);
        if (ec) return "cannot link " + file.path().string() + ": " + ec.message();
      }
    }
  }
  if (ec) return "cannot read " + real.string() + ": " + ec.message();
  const auto catalogue = ReadFile(real / "catalogue" / "song_data.json");
  const auto changed = catalogue ? CatalogueWithTutorialVocals(*catalogue) : std::nullopt;
  if (!changed) return "the catalogue has no tutorial entry without vocals";
  std::ofstream out(overlay / "catalogue" / "song_data.json", std::ios::binary);
  out << *changed;
  out.close();
  if (!out) return "cannot write the overlay's catalogue";
  return {};
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

void BM_LongSongRoundMemory(benchmark::State& state) {
  const testsupport::TempFolder folder("round-bench");
  const fs::path dir = folder.path(), generated = dir / "generated", overlay = dir / "assets";
  const fs::path source = TAPFALL_SOURCE_DIR, assets = TAPFALL_ASSETS_DIR;
  const std::string length = std::to_string(static_cast<int>(LONG_SONG_SECONDS));
  const std::string make = "python3 " + Quoted((source / "tools" / "make_songs.py").string()) +
                           " tutorial --vocal --length " + length + " --out " + Quoted(generated.string()) +
                           " >/dev/null && python3 " + Quoted((source / "tools" / "make_charts.py").string()) +
                           " tutorial --check --length " + length + " --out " + Quoted(generated.string()) +
                           " >/dev/null";
  const auto makeStart = std::chrono::steady_clock::now();
  const bool madeSong = std::system(make.c_str()) == 0;
  const double makeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - makeStart).count();
  std::string problem = madeSong ? MakeOverlay(assets, generated, overlay)
                                 : "the song tools (python3 with lame) could not make the 3-minute take";

  double tutorialPeak = 0, longPeak = 0, tutorialSeconds = 0, longSeconds = 0;
  int runIndex = 0;
  auto playRound = [&](const fs::path& assetsDir, double& peak, double& seconds, const char* what) {
    const fs::path data = dir / ("data" + std::to_string(runIndex++));
    fs::create_directories(data);
    const ChildRun run = RunChild({TAPFALL_BINARY, "--headless", "--autoplay", "--seed", "1", "--assets-dir",
                                   assetsDir.string(), "--data-dir", data.string()});
    const RoundOutcome outcome = ReadRound(run);
    if (!outcome.problem.empty() && problem.empty()) problem = std::string(what) + ": " + outcome.problem;
    peak = run.peakRssMb;
    seconds = outcome.gameSeconds;
  };
  for (auto _ : state) {
    if (!problem.empty()) break;
    playRound(assets, tutorialPeak, tutorialSeconds, "the tutorial round");
    playRound(overlay, longPeak, longSeconds, "the 3-minute round");
  }
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  if (longSeconds < LONG_SONG_SECONDS) {
    state.SkipWithError("the 3-minute round ended early: the long take was not the one played");
    return;
  }
  state.counters["peak_rss_tutorial_round_MB"] = tutorialPeak;
  state.counters["peak_rss_3min_round_MB"] = longPeak;
  state.counters["extra_MB"] = longPeak - tutorialPeak;
  state.counters["round_tutorial_s"] = tutorialSeconds;
  state.counters["round_3min_s"] = longSeconds;
  state.counters["make_s"] = makeSeconds;
}
BENCHMARK(BM_LongSongRoundMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
