/*
 * Starts the load of sceneToLoad once, then on each update turns the operation's progress into a
 * bar width and a line of text. RegisterLoadingScene builds the canvas that carries the component
 * and gives it handles to the fill and the label, with widths that fit the track in place of the
 * class defaults. Both handles are checked at each use, so the screen also runs without a bar or a
 * label.
 */
#include "ui/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "ui/UiBuild.h"
#include "ui/UiTexts.h"

namespace {
constexpr const char* TAG = "LoadingScreen";
// The bar keeps off the screen's edges; its fill grows from nothing, inside the track's rim.
constexpr float TRACK_WIDTH = 520, TRACK_HEIGHT = 34, FILL_INSET = 4;
}  // namespace

std::string LoadingScreen::TextFor(float progress, float seconds) {
  // Both tests are strict: at exactly 0.5 progress, or at exactly 5 seconds, the percent is still
  // shown.
  if (progress > NOTICE_PAST_PROGRESS && seconds > NOTICE_AFTER_SECONDS) {
    const int waitMs = GameConstants::LOADING_TIMEOUT_MS;
    // Rounding up keeps a started second on display: with a wait of 10000 ms, 6.2 s on the screen
    // gives ceil(10 - 6.2) = 4. Once the wait has passed, the lower clamp below holds the count at
    // 0.
    const float left = std::ceil(static_cast<float>(waitMs / 1000) - seconds);
    const int shown = static_cast<int>(std::clamp(left, 0.0f, static_cast<float>(std::max(waitMs, 0))));
    return std::string(NETWORK_NOTICE) + std::to_string(shown) + "s";
  }
  // The cast cuts off the fraction, so 0.999 reads "99%" and "100%" appears only at full progress.
  return std::to_string(static_cast<int>(progress * 100)) + "%";
}

void LoadingScreen::on_start() {
  loadOperation = engine::scene_tree().load_scene_async(sceneToLoad);
  if (loadOperation->failed) engine::log_error(TAG, "the first screen cannot load \"" + sceneToLoad + "\"");
}

void LoadingScreen::on_update() {
  // Before there is an operation the progress counts as 0. The clamp keeps the bar between
  // minFillWidth and maxFillWidth.
  const float progress = loadOperation ? std::clamp(loadOperation->progress, 0.0f, 1.0f) : 0.0f;
  if (engine::Image* bar = fill.get())
    if (engine::RectTransform* rt = bar->node()->rect_transform())
      rt->size_delta.x = minFillWidth + progress * (maxFillWidth - minFillWidth);
  elapsed += engine::game_clock().delta_time();
  if (engine::Text* text = percentText.get()) text->text = TextFor(progress, elapsed);
}

void RegisterLoadingScene() {
  engine::register_scene(LOADING_SCENE, [] {
    ui_build::Camera();
    engine::Node* canvas = ui_build::Canvas("Canvas");
    engine::Text* title = ui_build::Label(ui_build::Child(canvas, "Title", {0.5f, 0.5f}, {0, 160}, {600, 140}),
                                          ui_texts::TEXT_LOADING_TITLE, 96);
    title->bold = true;
    ui_build::Label(ui_build::Child(canvas, "Tagline", {0.5f, 0.5f}, {0, 60}, {600, 60}),
                    ui_texts::TEXT_LOADING_TAGLINE, 32)
        ->color = engine::Color::rgba8(160, 221, 255);

    // The fill grows from the track's left edge: as much of the track as the percent says.
    engine::Node* track = ui_build::Child(canvas, "ProgressTrack", {0.5f, 0}, {0, 220}, {TRACK_WIDTH, TRACK_HEIGHT});
    ui_build::Fill(track, engine::Color::rgba8(10, 12, 24));
    engine::Node* fillNode = track->create_child("Fill");
    engine::RectTransform& rt = fillNode->make_rect_transform();
    rt.anchor_min = rt.anchor_max = {0, 0.5f};
    // With the pivot on the left edge, a wider size_delta.x moves only the right edge.
    rt.pivot = {0, 0.5f};
    rt.anchored_position = {FILL_INSET, 0};
    // The height is 34 - 2 * 4 = 26, which leaves a 4-unit rim above and below; on_update sets the
    // width.
    rt.size_delta = {0, TRACK_HEIGHT - 2 * FILL_INSET};
    engine::Image* fill = ui_build::Fill(fillNode, ui_build::BUTTON_COLOR);

    engine::Node* percentNode = ui_build::Child(canvas, "PercentText", {0.5f, 0}, {0, 280}, {620, 60});
    engine::Text* percent = ui_build::Label(percentNode, "0%", 30);

    auto* screen = canvas->add_component<LoadingScreen>();
    screen->fill = engine::Handle<engine::Image>(fill);
    screen->minFillWidth = 0;
    // 520 - 2 * 4 = 512: a full bar starts 4 units in and ends 4 units before the track's right
    // edge.
    screen->maxFillWidth = TRACK_WIDTH - 2 * FILL_INSET;
    screen->percentText = engine::Handle<engine::Text>(percent);
  });
}
