// A whole round, headless, played by the autoplay driver at 60 frames a second: a 90-second song
// (our own chart of it, with a dense stretch of two-box rows on sixteenths, and 90 s of audio)
// on the stage of "clockwork_heart", both written to a throw-away data folder where they win
// over the shipped files.
//
//   sim_s_per_wall_s        simulated seconds of the round per second of wall time (aim >= 100)
//   dense_frame_median_ms   median wall time of one frame in the dense stretch (aim < 0.3 ms)
//   peak_rss_MB             the process's peak resident memory after the round (aim < 100 MB)
// The audio decodes on its worker before the round starts; that wait is not counted.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/MusicController.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/LevelController.h"
#include "gameplay/RoundAutoplay.h"
#include "support/temp_data_folder.h"
#include "support/wav_file.h"

namespace {

constexpr const char* SONG = "clockwork_heart";  // no vocal track: one clip of audio
constexpr float SONG_SECONDS = 90;
constexpr float DENSE_FROM = 40, DENSE_TO = 55;  // song seconds of two-box rows on sixteenths
constexpr float FRAME = 1.0f / 60.0f;

std::string Section(int lane, bool player, float length, float start) {
  const std::string t = std::to_string(start);
  return "{\"num\":1,\"note_id\":" + std::to_string(lane) + ",\"playerSection\":" + (player ? "true" : "false") +
         ",\"length\":" + std::to_string(length) + ",\"size_y\":1.6,\"start_time\":" + t +
         ",\"notes\":[{\"note_id\":60,\"start_time\":" + t +
         ",\"vol\":1,\"length\":0.1,\"sub_size_y\":0}],\"extra_notes\":[]}";
}

// Eighths at 140 bpm, phrases of two bars alternating between the singers, a long box every
// fourth beat; sixteenths with two boxes a row in the dense stretch.
std::string Chart(int* sections) {
  const float eighth = 60.0f / 140.0f / 2.0f;
  std::string rows;
  int count = 0, step = 0;
  for (float t = 3.0f; t < SONG_SECONDS - 3.0f; ++step) {
    const bool dense = t >= DENSE_FROM && t < DENSE_TO;
    const bool player = (step / 16) % 2 == 1 || dense;
    const bool hold = !dense && step % 8 == 0;
    std::string row = "[" + Section(step % 4, player, hold ? 0.6f : 0.1f, t);
    ++count;
    if (dense) {
      row += "," + Section((step + 2) % 4, player, 0.1f, t);
      ++count;
    }
    rows += (rows.empty() ? "" : ",") + row + "]";
    t += dense ? eighth / 2 : (hold ? eighth * 2 : eighth);
  }
  *sections = count;
  return "{\"songName\":\"Bench\",\"singer\":\"Bench\",\"bpm\":140,\"min_length\":1,\"max_length\":2,\"num_note\":" +
         std::to_string(count) + ",\"speed_offset\":0,\"track_1\":[{\"start_time\":0,\"end_time\":90,\"speed\":1.0," +
         "\"offset_time\":0,\"segment_name\":\"bench\",\"notes\":[" + rows + "]}]}";
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_WholeRound(benchmark::State& state) {
  engine::set_log_min_level(engine::LogLevel::WARNING);  // the round logs every step at info level
  const testsupport::TempDataFolder folder("round-bench", "data", engine::files().assets_dir());
  const std::string& data = folder.data();
  std::filesystem::create_directories(data + "/MusicData");
  int sections = 0;
  std::ofstream(data + "/" + SONG + ".json") << Chart(&sections);
  std::ofstream(data + "/MusicData/" + SONG + ".mp3", std::ios::binary) << testsupport::silent_wav(SONG_SECONDS);

  double simulated = 0, wall = 0, median = 0;
  RoundReport report;
  for (auto _ : state) {
    engine::Engine eng;
    engine::install_ui(eng);
    engine::AudioDevice device(engine::AudioBackend::NULL_DEVICE, &eng);
    RegisterGameContent();
    engine::Node* holder = engine::create_node("LevelController");
    auto* flow = holder->add_component<LevelController>();
    flow->songData = BuiltInSongData();
    flow->StartGame(GameMode::FreePlay, SONG);
    RoundAutoplay autoplay(eng);
    eng.tree().load_scene_now(GAME_SCENE);

    // The audio decodes in real time on the device's worker; wait for it, uncounted.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(GameController::THIS && GameController::THIS->isStarted) && std::chrono::steady_clock::now() < giveUp) {
      eng.frame(FRAME);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!GameController::THIS || !GameController::THIS->isStarted) {
      state.SkipWithError("the round never started");
      break;
    }

    std::vector<double> denseFrames;
    const double gameStart = eng.clock().unscaled_time_precise();
    const auto wallStart = std::chrono::steady_clock::now();
    const int limit = static_cast<int>((SONG_SECONDS + 30) * 60);
    for (int i = 0; i < limit && !autoplay.finished(); ++i) {
      const GameController* round = GameController::THIS.get();
      const float song = round ? round->GetMusicController()->GetCurrentTimePlay() : 0.0f;
      const auto before = std::chrono::steady_clock::now();
      eng.frame(FRAME);
      if (song >= DENSE_FROM + 1 && song < DENSE_TO)
        denseFrames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    simulated = eng.clock().unscaled_time_precise() - gameStart;
    if (!denseFrames.empty()) {
      const auto middle = denseFrames.begin() + static_cast<long>(denseFrames.size() / 2);
      std::nth_element(denseFrames.begin(), middle, denseFrames.end());
      median = denseFrames[denseFrames.size() / 2];
    }
    report = autoplay.report();
  }

  state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
  state.counters["simulated_s"] = simulated;
  state.counters["dense_frame_median_ms"] = median;
  state.counters["peak_rss_MB"] = PeakRssMb();
  state.counters["sections"] = sections;
  state.counters["perfect"] = report.judgements[0];
  state.counters["misses"] = report.misses;
  state.SetLabel(report.songEnded ? "round ended" : "round did not end");
}
BENCHMARK(BM_WholeRound)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
