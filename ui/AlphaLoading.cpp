#include "ui/AlphaLoading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_tweens.h"
#include "ui/OverlayCanvas.h"
#include "ui/UiTexts.h"

namespace {
constexpr const char* TAG = "AlphaLoading";
constexpr float BAR_WIDTH = 440, BAR_HEIGHT = 22;

// A track with a fill that grows from its left edge, under the percent, and a hint below it.
ProgressBar* MakeDownloadBar(engine::Node* parent) {
  engine::Node* track = parent->create_child("DownloadBar");
  engine::RectTransform& rt = track->make_rect_transform();
  rt.anchor_min = rt.anchor_max = {0.5f, 0.5f};
  rt.anchored_position = {0, -70};
  rt.size_delta = {BAR_WIDTH, BAR_HEIGHT};
  auto* back = track->add_component<engine::Image>();
  back->color = engine::Color::rgba8(60, 64, 92);
  back->raycast_target = false;
  engine::Node* fill = track->create_child("Fill");
  engine::RectTransform& frt = fill->make_rect_transform();
  frt.anchor_min = frt.anchor_max = {0.0f, 0.5f};
  frt.pivot = {0.0f, 0.5f};
  frt.size_delta = {BAR_HEIGHT, BAR_HEIGHT};
  auto* front = fill->add_component<engine::Image>();
  front->color = engine::Color::rgba8(120, 220, 255);
  front->raycast_target = false;
  engine::Node* hint = track->create_child("DownloadHint");
  engine::RectTransform& hrt = hint->make_rect_transform();
  hrt.anchor_min = hrt.anchor_max = {0.5f, 0.5f};
  hrt.anchored_position = {0, -44};
  hrt.size_delta = {BAR_WIDTH, 40};
  auto* label = hint->add_component<engine::Text>();
  label->font_size = 22;
  label->align = engine::TextAlign::MIDDLE_CENTER;
  label->color = engine::Color::rgba8(200, 205, 230);
  label->raycast_target = false;
  label->text = ui_texts::TEXT_DOWNLOAD_HINT;
  auto* bar = track->add_component<ProgressBar>();
  bar->progressBar = engine::Handle<engine::Node>(fill);
  bar->progressWidth = BAR_WIDTH;
  bar->minWidth = 0;  // the fill is as wide as the percent says, nothing at 0%
  bar->animateTime = 0.2f;
  track->set_active(false);
  return bar;
}

}  // namespace

void AlphaLoading::RegisterTemplate() {
  engine::register_template(TEMPLATE_NAME, [](engine::Node* parent) {
    engine::Node* root = overlay_canvas::MakeCanvas(TEMPLATE_NAME, parent, CANVAS_SORT_ORDER);
    engine::Image* background = overlay_canvas::MakeBackground(root, 0.0f);
    engine::Text* text = overlay_canvas::MakePercentText(background->node());
    auto* overlay = root->add_component<AlphaLoading>();
    overlay->bg = engine::Handle<engine::Image>(background);
    overlay->loadingText = engine::Handle<engine::Text>(text);
    overlay->bar = engine::Handle<ProgressBar>(MakeDownloadBar(background->node()));
    return root;
  });
}

AlphaLoading* AlphaLoading::Instance() {
  if (instance_) return instance_.get();
  if (!InstantiateKept(TAG, TEMPLATE_NAME, &RegisterTemplate)) return nullptr;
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
  if (!measured_) progress.Advance();
  UpdateText();
  // The percent fades with the background, so a faded-out overlay shows nothing at all.
  if (engine::Text* text = loadingText.get())
    if (engine::Image* image = bg.get()) text->set_alpha(image->alpha());
  elapsed += engine::game_clock().unscaled_delta_time();
  if (elapsed > static_cast<float>(maxTimeDestroy)) FinishLoading();
}

void AlphaLoading::StartLoading() {
  // A finish moments ago must not take the overlay away from this wait.
  BeginWait();
  measured_ = false;
  backAction_ = nullptr;
  if (ProgressBar* shown = bar.get()) shown->node()->set_active(false);
  ResetDisplay();
  if (engine::Image* image = bg.get()) {
    engine::kill_tweens_of(image);
    engine::tween_alpha(image, 1.0f, FADE_IN_SECONDS).set_unscaled();
  }
}

void AlphaLoading::ShowProgress(float fraction) {
  measured_ = true;
  const float clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
  // 100% is the finish's to show: a wait that has received every byte is not over yet.
  measuredFraction_ = clamped;
  progress.percent = std::min(LoadingPercent::CLIMB_LIMIT, static_cast<int>(clamped * 100.0f));
  UpdateText();
  if (ProgressBar* shown = bar.get()) {
    shown->node()->set_active(true);
    shown->UpdateProgressStar(clamped, false);
  }
}

bool AlphaLoading::TakeBackKey() {
  if (!backAction_) return false;
  std::function<void()> action = std::move(backAction_);
  backAction_ = nullptr;
  action();
  return true;
}

void AlphaLoading::FinishLoading() {
  backAction_ = nullptr;
  if (engine::Image* image = bg.get()) engine::tween_alpha(image, 0.0f, FADE_OUT_SECONDS).set_unscaled();
  // A measured wait that ends short of its whole (a failed or cancelled download) fades out with
  // what arrived, its percent and bar agreeing; only a whole one shows 100%.
  if (!measured_ || measuredFraction_ >= 1.0f) progress.percent = LoadingPercent::DONE;
  UpdateText();
  AfterRealDelay(DESTROY_DELAY_SECONDS, [this] { engine::destroy(node()); });
}

void AlphaLoading::ResetDisplay() {
  UpdateText();
  elapsed = 0;
  if (engine::Image* image = bg.get()) image->set_alpha(0.0f);
}
