#include "ui/AlphaLoading.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_tweens.h"
#include "ui/OverlayCanvas.h"

namespace {
constexpr const char* TAG = "AlphaLoading";
}

void AlphaLoading::RegisterTemplate() {
  engine::register_template(TEMPLATE_NAME, [](engine::Node* parent) {
    engine::Node* root = overlay_canvas::MakeCanvas(TEMPLATE_NAME, parent, CANVAS_SORT_ORDER);
    engine::Image* background = overlay_canvas::MakeBackground(root, 0.0f);
    engine::Text* text = overlay_canvas::MakePercentText(background->node());
    auto* overlay = root->add_component<AlphaLoading>();
    overlay->bg = engine::Handle<engine::Image>(background);
    overlay->loadingText = engine::Handle<engine::Text>(text);
    return root;
  });
}

AlphaLoading* AlphaLoading::Instance() {
  if (instance_) return instance_.get();
  if (!engine::SceneTree::current()) {
    engine::log_error(TAG, "AlphaLoading asked for while no engine runs");
    return nullptr;
  }
  if (!engine::has_template(TEMPLATE_NAME)) RegisterTemplate();
  engine::Node* root = engine::instantiate(TEMPLATE_NAME, nullptr);
  if (!root) return nullptr;
  root->keep_across_loads();
  // The template's creation step has made its overlay the instance.
  return instance_.get();
}

void AlphaLoading::on_create() {
  if (instance_ && instance_.get() != this) {
    // A copy brought along by a scene: one overlay is enough.
    engine::destroy(node());
    return;
  }
  instance_ = engine::Handle<AlphaLoading>(this);
}

void AlphaLoading::on_start() { ResetDisplay(); }

void AlphaLoading::on_update() {
  progress.Advance();
  UpdateText();
  // The percent fades with the background, so a faded-out overlay shows nothing at all.
  if (engine::Text* text = loadingText.get())
    if (engine::Image* image = bg.get()) text->set_alpha(image->alpha());
  elapsed += engine::game_clock().unscaled_delta_time();
  if (elapsed > static_cast<float>(maxTimeDestroy)) FinishLoading();
}

void AlphaLoading::StartLoading() {
  // A finish moments ago must not take the overlay away from this wait.
  ++generation_;
  ResetDisplay();
  if (engine::Image* image = bg.get()) {
    engine::kill_tweens_of(image);
    engine::tween_alpha(image, 1.0f, FADE_IN_SECONDS).set_unscaled();
  }
}

void AlphaLoading::FinishLoading() {
  if (engine::Image* image = bg.get()) engine::tween_alpha(image, 0.0f, FADE_OUT_SECONDS).set_unscaled();
  progress.percent = LoadingPercent::DONE;
  UpdateText();
  start_routine(DestroyAfterDelay(generation_));
}

void AlphaLoading::ResetDisplay() {
  UpdateText();
  elapsed = 0;
  if (engine::Image* image = bg.get()) image->set_alpha(0.0f);
}

void AlphaLoading::UpdateText() {
  if (engine::Text* text = loadingText.get()) text->text = progress.Text();
}

engine::Routine AlphaLoading::DestroyAfterDelay(int generation) {
  co_await engine::wait_real_seconds(DESTROY_DELAY_SECONDS);
  if (generation != generation_) co_return;
  // The routine belongs to this component, so it is alive here.
  engine::destroy(node());
}
