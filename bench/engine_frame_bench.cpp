// One engine frame with 10,000 live components, 10,000 running routines and 10,000 running tweens.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/tween/node_tweens.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void on_update() override { angle += engine::game_clock().delta_time(); }
};

engine::Routine ticker(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::next_frame();
  }
}

void BM_EngineFrame(benchmark::State& state) {
  engine::set_log_min_level(engine::LogLevel::ERROR);
  const int n = static_cast<int>(state.range(0));
  engine::Engine eng;
  int counter = 0;
  engine::Node* root = engine::create_node("root");
  for (int i = 0; i < n; ++i) {
    engine::Node* node = root->create_child("n");
    auto* s = node->add_component<Spinner>();
    s->start_routine(ticker(&counter));
    engine::tween_move_local(node, engine::Vec3{100, 0, 0}, 1.0f).set_loops(-1, engine::LoopType::YOYO);
  }
  eng.frame(1.0f / 60.0f);  // starts every component
  for (auto _ : state) eng.frame(1.0f / 60.0f);
  state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_EngineFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
