// The mixer's cost for one device buffer (512 frames) with a song's two tracks playing, as a
// share of the time that buffer lasts: the callback must stay far below 100 % or the audio breaks
// up. "buffer_share_%" is that share; the argument is the playback rate in hundredths (the
// game speeds songs up, which takes the interpolating path).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/scene/node.h"

namespace {

void BM_MixTwoTracks(benchmark::State& state) {
  engine::Engine eng;
  engine::AudioDevice device(engine::AudioBackend::NULL_DEVICE, &eng);
  const auto& files = engine::files();
  auto backing = engine::load_clip(files.asset_path("MusicData/sunrise_drive_Backing.mp3").value_or(""));
  auto vocals = engine::load_clip(files.asset_path("MusicData/sunrise_drive_Vocals.mp3").value_or(""));
  if (!backing || !vocals) {
    state.SkipWithError("song tracks missing: run tools/make_audio_assets.sh");
    return;
  }
  const float pitch = static_cast<float>(state.range(0)) / 100.0f;
  auto* music = engine::create_node("music")->add_component<engine::AudioSource>();
  auto* voice = engine::create_node("voice")->add_component<engine::AudioSource>();
  music->set_clip(backing);
  voice->set_clip(vocals);
  for (auto* s : {music, voice}) {
    s->set_loop(true);
    s->set_pitch(pitch);
    s->set_volume(0.8f);
    s->play();
  }
  std::vector<float> out(engine::AUDIO_BUFFER_FRAMES * engine::AUDIO_CHANNELS);
  for (auto _ : state) {
    device.mix(out.data(), engine::AUDIO_BUFFER_FRAMES);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double buffer_seconds = static_cast<double>(engine::AUDIO_BUFFER_FRAMES) / engine::AUDIO_SAMPLE_RATE;
  // Rate + invert gives elapsed / value, i.e. (time per buffer / buffer length) × 100.
  state.counters["buffer_share_%"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * buffer_seconds / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixTwoTracks)->Arg(100)->Arg(125)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
