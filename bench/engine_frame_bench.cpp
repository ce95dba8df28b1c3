// Engine frame cost per live item and teardown cost, at 1k, 10k and 100k.
//
// BM_EngineFrame: n components (each updated), n routines (each resumed every frame) and n tweens
// (each stepped every frame). BM_PlainFloor does the same work in plain C++ (a virtual update, a
// counter bump through a pointer, an eased yoyo between two points written to a position), the
// floor the engine is measured against. per_item divides the frame by the 3n live items.
// BM_UpdatePass and BM_RoutinePass time one of the frame's passes alone (n components with an
// update; n routines whose owners have none), to tell where the frame's time goes.
// BM_TweenStep steps n tweens alone (the tween runner's share, per tween); BM_PlainTweenFloor is
// its plain C++ counterpart.
// BM_Teardown destroys an engine holding n routine-owning components; it should grow linearly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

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

void per_item(benchmark::State& state, int n) {
  state.counters["per_item"] =
      benchmark::Counter(3.0 * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
  per_item(state, n);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The update pass alone: n components that override the update, nothing else live.
void BM_UpdatePass(benchmark::State& state) {
  engine::set_log_min_level(engine::LogLevel::ERROR);
  const int n = static_cast<int>(state.range(0));
  engine::Engine eng;
  engine::Node* root = engine::create_node("root");
  for (int i = 0; i < n; ++i) root->create_child("n")->add_component<Spinner>();
  eng.frame(1.0f / 60.0f);
  for (auto _ : state) eng.frame(1.0f / 60.0f);
  state.counters["per_item"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdatePass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

struct Holder : engine::Component {};

// The routine pass alone: n routines resumed every frame, owned by components with no update.
void BM_RoutinePass(benchmark::State& state) {
  engine::set_log_min_level(engine::LogLevel::ERROR);
  const int n = static_cast<int>(state.range(0));
  engine::Engine eng;
  int counter = 0;
  engine::Node* root = engine::create_node("root");
  for (int i = 0; i < n; ++i) root->create_child("n")->add_component<Holder>()->start_routine(ticker(&counter));
  eng.frame(1.0f / 60.0f);
  eng.frame(1.0f / 60.0f);
  for (auto _ : state) eng.frame(1.0f / 60.0f);
  state.counters["per_item"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutinePass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The tween share of the frame alone: n looping yoyo moves of n nodes, stepped by the runner
// directly so nothing else of the frame is timed. per_item here is per tween.
void BM_TweenStep(benchmark::State& state) {
  engine::set_log_min_level(engine::LogLevel::ERROR);
  const int n = static_cast<int>(state.range(0));
  engine::Engine eng;
  engine::Node* root = engine::create_node("root");
  for (int i = 0; i < n; ++i)
    engine::tween_move_local(root->create_child("n"), engine::Vec3{100, 0, 0}, 1.0f)
        .set_loops(-1, engine::LoopType::YOYO);
  const float dt = 1.0f / 60.0f;
  int64_t frame = eng.clock().frame_count();
  for (auto _ : state) eng.tweens().step(dt, dt, ++frame);
  state.counters["per_item"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same work without the engine.
struct PlainItem {
  virtual ~PlainItem() = default;
  virtual void update(float dt) = 0;
};
struct PlainSpinner : PlainItem {
  float angle = 0;
  void update(float dt) override { angle += dt; }
};
struct PlainTween {
  engine::Vec3* target;
  engine::Vec3 from, to;
  double elapsed = 0;
  float duration = 1;
};

void BM_PlainFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<PlainItem>> items;
  std::vector<engine::Vec3> positions(static_cast<size_t>(n));
  std::vector<PlainTween> tweens;
  std::vector<int*> routines;
  int counter = 0;
  for (int i = 0; i < n; ++i) {
    items.push_back(std::make_unique<PlainSpinner>());
    tweens.push_back(PlainTween{&positions[static_cast<size_t>(i)], {0, 0, 0}, {100, 0, 0}});
    routines.push_back(&counter);
  }
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    for (auto& it : items) it->update(dt);
    for (int* c : routines) ++*c;
    for (auto& t : tweens) {
      t.elapsed += dt;
      const int loop = static_cast<int>(std::floor(t.elapsed / t.duration));
      float p = static_cast<float>((t.elapsed - loop * t.duration) / t.duration);
      if (loop % 2 == 1) p = 1 - p;
      *t.target = engine::lerp(t.from, t.to, engine::apply_ease(engine::Ease::OUT_QUAD, p));
    }
    benchmark::ClobberMemory();
  }
  per_item(state, n);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_PlainFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// BM_TweenStep's work in plain C++: the tween loop of BM_PlainFloor alone, per tween.
void BM_PlainTweenFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::Vec3> positions(static_cast<size_t>(n));
  std::vector<PlainTween> tweens;
  for (int i = 0; i < n; ++i) tweens.push_back(PlainTween{&positions[static_cast<size_t>(i)], {0, 0, 0}, {100, 0, 0}});
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    for (auto& t : tweens) {
      t.elapsed += dt;
      const int loop = static_cast<int>(std::floor(t.elapsed / t.duration));
      float p = static_cast<float>((t.elapsed - loop * t.duration) / t.duration);
      if (loop % 2 == 1) p = 1 - p;
      *t.target = engine::lerp(t.from, t.to, engine::apply_ease(engine::Ease::OUT_QUAD, p));
    }
    benchmark::ClobberMemory();
  }
  state.counters["per_item"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainTweenFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Destroying an engine with n routine-owning components (a scene change destroys everything).
void BM_Teardown(benchmark::State& state) {
  engine::set_log_min_level(engine::LogLevel::ERROR);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto eng = std::make_unique<engine::Engine>();
    int counter = 0;
    engine::Node* root = engine::create_node("root");
    for (int i = 0; i < n; ++i) {
      engine::Node* node = root->create_child("n");
      node->add_component<Spinner>()->start_routine(ticker(&counter));
    }
    eng->frame(1.0f / 60.0f);
    const auto t0 = std::chrono::steady_clock::now();
    eng.reset();
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_Teardown)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same teardown in plain C++: n heap nodes, each with a heap transform and a heap behaviour
// (told it is disabled, then destroyed) that owns a heap task, freed in creation order. Past the
// size of the caches this floor stops growing linearly too: BM_Teardown is judged against it.
struct PlainBehaviour {
  virtual ~PlainBehaviour() = default;
  virtual void disable() {}
  virtual void destroy() {}
  std::unique_ptr<int[]> task = std::make_unique<int[]>(24);
  bool alive = true;
};
struct PlainNode {
  std::unique_ptr<engine::Vec3[]> transform = std::make_unique<engine::Vec3[]>(4);
  std::vector<std::unique_ptr<PlainBehaviour>> behaviours;
  char name[96] = {};
};

void BM_PlainTeardown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto nodes = std::make_unique<std::vector<std::unique_ptr<PlainNode>>>();
    for (int i = 0; i < n; ++i) {
      nodes->push_back(std::make_unique<PlainNode>());
      nodes->back()->behaviours.push_back(std::make_unique<PlainBehaviour>());
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (auto& node : *nodes)
      for (auto& b : node->behaviours) {
        b->alive = false;
        b->task.reset();
      }
    for (auto& node : *nodes)
      for (auto& b : node->behaviours) b->disable();
    for (auto& node : *nodes)
      for (auto& b : node->behaviours) b->destroy();
    nodes.reset();
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_PlainTeardown)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
