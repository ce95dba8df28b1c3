// A song's memory does not grow with its length. Plays, headless on the null device at 60
// frames a second, first the 32 s tutorial track, then a 3-minute two-track song made here with
// sox and lame (not committed: 3 MB of MP3), and reports the peak resident memory after each:
//   peak_rss_tutorial_MB, peak_rss_3min_MB, extra_MB (aim: within 15 MB)
//   drift_after_60s_ms   how far the two tracks are apart after 60 s (aim: under 1 ms)
// Each frame also mixes one device buffer, so the rings are read as the output would read them.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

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
  char pattern[] = "/tmp/tapfall-stream-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string backing = dir + "/long_Backing.mp3", vocals = dir + "/long_Vocals.mp3";
  // Two different tones, three minutes each, at a song's usual bit rate.
  const std::string make = "sox -n -r 44100 -c 2 " + dir + "/a.wav synth 180 sine 220 sine 330 vol 0.3 && "
                           "sox -n -r 44100 -c 2 " + dir + "/b.wav synth 180 sine 440 sine 550 vol 0.3 && "
                           "lame --quiet -b 128 " + dir + "/a.wav " + backing + " && "
                           "lame --quiet -b 128 " + dir + "/b.wav " + vocals + " && rm " + dir + "/a.wav " + dir + "/b.wav";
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
  std::filesystem::remove_all(dir);
  state.counters["peak_rss_tutorial_MB"] = tutorialPeak;
  state.counters["peak_rss_3min_MB"] = longPeak;
  state.counters["extra_MB"] = longPeak - tutorialPeak;
  state.counters["drift_after_60s_ms"] = drift;
}
BENCHMARK(BM_StreamedSongMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
