// The cost of drawing one frame to the software surface: 2,000 sprites and 200 text labels on a
// 405 x 720 screen (the default window), headless. DrawFrame is the whole frame as the presenter
// draws it (draw list, then SDL's software renderer); BuildDrawList is the first half alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/platform/sdl/presenter.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace {

constexpr int SPRITES = 2000;
constexpr const char* NOTE_PICTURE = "Pictures/demo/note.png";
constexpr int LABELS = 200;

// Built once and shared by both benchmarks, so anything that changes the nodes in one of them
// changes what the other measures.
struct Scene {
  Scene() : presenter(options()) {
    engine::install_ui(engine);
    presenter.open();
    presenter.attach(engine);

    engine::create_node("Camera")->add_component<engine::Camera>()->orthographic_size = 5;
    engine::Random& random = engine.random();
    // The fixed seed gives the same layout on each run, which keeps timings comparable. Each
    // sprite draws x, y and then scale, so reordering or adding a draw shifts all the values after
    // it.
    random.set_seed(7);
    for (int i = 0; i < SPRITES; ++i) {
      engine::Node* n = engine::create_node("Sprite");
      const float x = random.float_in_range(-2.6f, 2.6f);
      const float y = random.float_in_range(-4.8f, 4.8f);
      n->transform().set_local_position({x, y, 0});
      const float s = random.float_in_range(0.4f, 1.2f);
      n->transform().set_local_scale({s, s, 1});
      auto* r = n->add_component<engine::SpriteRenderer>();
      r->sprite.path = NOTE_PICTURE;
      // Cycles through 0 to 6, so sprites created one after another never share an order.
      r->sorting_order = i % 7;
    }

    engine::Node* canvas = engine::create_node("Canvas");
    canvas->make_rect_transform();
    canvas->add_component<engine::Canvas>();
    canvas->add_component<engine::CanvasScaler>()->match = 0.5f;
    for (int i = 0; i < LABELS; ++i) {
      engine::Node* n = canvas->create_child("Label");
      engine::RectTransform& rt = n->make_rect_transform();
      rt.anchor_min = rt.anchor_max = {0, 1};
      rt.pivot = {0, 1};
      // Four columns 155 apart and rows 22 apart, using integer division for the row: label 199 is
      // column 3, row 49, at x 475 and y -1088.
      rt.anchored_position = {10.0f + (i % 4) * 155.0f, -10.0f - (i / 4) * 22.0f};
      rt.size_delta = {150, 22};
      auto* t = n->add_component<engine::Text>();
      // The number differs for each label, from 1000 up to 8363, so no two labels share a string.
      t->text = "Điểm " + std::to_string(1000 + i * 37);
      t->font_size = 18;
    }
    // Runs here so these first frames stay out of the timed loops.
    engine.step_frames(2);
  }

  static engine::PresenterOptions options() {
    engine::PresenterOptions o;
    o.headless = true;
    o.width = 405;
    o.height = 720;
    return o;
  }

  // Declared before the presenter, so it is constructed first and destroyed last.
  engine::Engine engine;
  engine::Presenter presenter;
};

Scene& scene() {
  // Built on the first call, after the log level is set, and never deleted, so no Scene destructor
  // runs at exit.
  static auto* s = [] {
    engine::set_log_min_level(engine::LogLevel::WARNING);
    return new Scene();
  }();
  return *s;
}

void DrawFrame(benchmark::State& state) {
  Scene& s = scene();
  s.presenter.draw_offscreen();  // warm: pictures decoded and text rendered once
  for (auto _ : state) benchmark::DoNotOptimize(s.presenter.draw_offscreen());
  state.counters["sprites"] = SPRITES;
  state.counters["labels"] = LABELS;
}
BENCHMARK(DrawFrame)->Unit(benchmark::kMillisecond);

void BuildDrawList(benchmark::State& state) {
  Scene& s = scene();
  // Kept outside the loop so one list serves all iterations, and its size can still be read
  // afterwards.
  engine::DrawList list;
  for (auto _ : state) {
    engine::build_draw_list(s.engine.tree(), list);
    benchmark::DoNotOptimize(list.commands.data());
  }
  state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BuildDrawList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
