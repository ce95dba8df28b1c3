// A song's memory does not grow with its length. Plays, headless on the null device at 60
// frames a second, first the 32 s tutorial track, then a 3-minute two-track song made here with
// sox and lame (not committed: 3 MB of MP3), and reports the peak resident memory after each:
//   peak_rss_tutorial_MB, peak_rss_3min_MB, extra_MB (aim: within 15 MB)
//   drift_after_60s_ms   how far the two tracks are apart after 60 s (aim: under 1 ms)
// Each frame also mixes one device buffer, so the rings are read as the output would read them.
// Then a two-hour MP3 in place of a song's track: a 10 s piece at 32 kb/s repeated (29 MB, made
// here and removed), kept at 44.1 kHz so that it has as many frames as a song's two hours would.
// The first minute plays, then a seek near the end and the last minute. Its peak is measured
// from a fresh start, against the tutorial round played again:
//   peak_rss_2h_MB, extra_2h_MB (aim: as small as the 3-minute song's extra_MB)
//   load_ms   the load, which scans every frame header of the two hours for the exact length
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "support/temp_data_folder.h"
#include "tests/support/repeated_mp3.h"

namespace {

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Plays the tracks together from the start to the end; returns the drift after 60 s (ms).
double PlayThrough(const std::vector<std::string>& paths) {
  engine::Engine eng;
  engine::AudioDevice device(engine::AudioBackend::NULL_DEVICE, &eng);
  std::vector<engine::AudioSource*> sources;
  for (const auto& path : paths) {
    auto clip = engine::load_clip(path);
    if (!clip) return -1;
    auto* s = engine::create_node("track")->add_component<engine::AudioSource>();
    s->set_clip(clip);
    sources.push_back(s);
  }
  {
    engine::AudioLock together;
    for (auto* s : sources) s->play();
  }
  std::vector<float> buffer(512 * engine::AUDIO_CHANNELS);
  double drift = 0;
  for (int frame = 0; sources[0]->is_playing(); ++frame) {
    eng.frame(1.0f / 60.0f);
    device.mix(buffer.data(), 512);
    if (frame == 60 * 60 && sources.size() > 1)
      drift = std::abs(sources[0]->time_precise() - sources[1]->time_precise()) * 1000.0;
  }
  return drift;
}

void BM_StreamedSongMemory(benchmark::State& state) {
  engine::set_log_min_level(engine::LogLevel::WARNING);
  const testsupport::TempFolder folder("stream-bench");
  const std::string& dir = folder.path();
  const std::string backing = dir + "/long_Backing.mp3", vocals = dir + "/long_Vocals.mp3";
  // Two different tones, three minutes each, at a song's usual bit rate.
  const std::string make = "sox -n -r 44100 -c 2 " + dir +
                           "/a.wav synth 180 sine 220 sine 330 vol 0.3 && "
                           "sox -n -r 44100 -c 2 " +
                           dir +
                           "/b.wav synth 180 sine 440 sine 550 vol 0.3 && "
                           "lame --quiet -b 128 " +
                           dir + "/a.wav " + backing +
                           " && "
                           "lame --quiet -b 128 " +
                           dir + "/b.wav " + vocals + " && rm " + dir + "/a.wav " + dir + "/b.wav";
  if (std::system(make.c_str()) != 0) {
    state.SkipWithError("sox and lame are needed to make the 3-minute song");
    return;
  }
  const std::string tutorial = engine::files().asset_path("MusicData/tutorial.mp3").value_or("");
  double tutorialPeak = 0, longPeak = 0, drift = 0;
  for (auto _ : state) {
    PlayThrough({tutorial});
    tutorialPeak = PeakRssMb();
    drift = PlayThrough({backing, vocals});
    longPeak = PeakRssMb();
  }
  state.counters["peak_rss_tutorial_MB"] = tutorialPeak;
  state.counters["peak_rss_3min_MB"] = longPeak;
  state.counters["extra_MB"] = longPeak - tutorialPeak;
  state.counters["drift_after_60s_ms"] = drift;
}
BENCHMARK(BM_StreamedSongMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// getrusage's peak only grows, so the bench above would hide this one's: Linux lets a process
// restart its own peak (VmHWM) at its present size.
bool RestartPeakRss() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.close();
  return static_cast<bool>(out);
}

double PeakRssSinceRestartMb() {
  std::ifstream status("/proc/self/status");
  for (std::string key; status >> key;) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
  }
  return -1;
}

// Loads the track (timing the load) and plays its first minute, then its last; false when it
// does not load.
bool PlayFirstAndLastMinute(const std::string& path, double& load_ms) {
  engine::Engine eng;
  engine::AudioDevice device(engine::AudioBackend::NULL_DEVICE, &eng);
  const auto start = std::chrono::steady_clock::now();
  auto clip = engine::load_clip(path);
  load_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!clip) return false;
  auto* s = engine::create_node("track")->add_component<engine::AudioSource>();
  s->set_clip(clip);
  s->play();
  std::vector<float> buffer(512 * engine::AUDIO_CHANNELS);
  while (s->time_precise() < 60) {
    eng.frame(1.0f / 60.0f);
    device.mix(buffer.data(), 512);
  }
  s->set_time(clip->length_precise() - 60);
  while (s->is_playing()) {
    eng.frame(1.0f / 60.0f);
    device.mix(buffer.data(), 512);
  }
  return true;
}

void BM_TwoHourTrackMemory(benchmark::State& state) {
  engine::set_log_min_level(engine::LogLevel::WARNING);
  const testsupport::TempFolder folder("stream-bench");
  const std::string& dir = folder.path();
  const std::string piece = dir + "/piece.mp3", track = dir + "/two_hours_Backing.mp3";
  const std::string wav = dir + "/piece.wav";
  const std::string make = "sox -n -r 44100 -c 2 " + wav +
                           " synth 10 sine 220 sine 330 vol 0.3 && "
                           "lame --quiet -b 32 --resample 44.1 " +
                           wav + " " + piece + " && rm " + wav;
  const bool made = std::system(make.c_str()) == 0;
  const std::int64_t bytes =
      made ? repeated_mp3::write_repeated(repeated_mp3::audio_frames(piece), track, 2 * 3600) : 0;
  if (bytes == 0) {
    state.SkipWithError("sox and lame are needed to make the two-hour track");
    return;
  }
  if (!RestartPeakRss()) {
    state.SkipWithError("this bench restarts its peak memory through /proc/self/clear_refs (Linux)");
    return;
  }
  const std::string tutorial = engine::files().asset_path("MusicData/tutorial.mp3").value_or("");
  double tutorialPeak = 0, longPeak = 0, loadMs = 0;
  bool played = false;
  for (auto _ : state) {
    PlayThrough({tutorial});
    tutorialPeak = PeakRssSinceRestartMb();
    played = PlayFirstAndLastMinute(track, loadMs);
    longPeak = PeakRssSinceRestartMb();
  }
  if (!played) {
    state.SkipWithError("the two-hour track did not load");
    return;
  }
  state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["load_ms"] = loadMs;
  state.counters["peak_rss_tutorial_MB"] = tutorialPeak;
  state.counters["peak_rss_2h_MB"] = longPeak;
  state.counters["extra_2h_MB"] = longPeak - tutorialPeak;
}
BENCHMARK(BM_TwoHourTrackMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
