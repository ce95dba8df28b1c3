/*
 * Builds the loading overlay from a template and drives it between a shown and a hidden state.
 * Instance() reuses the live overlay or makes one and finishes it, so a fresh overlay goes through
 * the same delayed hide as a completed wait. While it runs, each update advances the percent held
 * by the base class; StartLoading and FinishLoading overwrite that percent and rewrite the text
 * themselves. The panels are reached through weak handles that the template fills.
 */
#include "ui/SceneLoading.h"

#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/image.h"
#include "ui/OverlayCanvas.h"

namespace {
constexpr const char* TAG = "SceneLoading";
}

void SceneLoading::RegisterTemplate() {
  engine::register_template(TEMPLATE_NAME, [](engine::Node* parent) {
    engine::Node* root = overlay_canvas::MakeCanvas(TEMPLATE_NAME, parent, CANVAS_SORT_ORDER);
    engine::Image* background = overlay_canvas::MakeBackground(root, 1.0f);
    engine::Node* panel = root->create_child("content");
    panel->make_rect_transform().stretch();
    engine::Text* text = overlay_canvas::MakePercentText(panel);
    // Added before its handles are filled, so on_create must not rely on bg, content or
    // loadingText; it touches only instance_.
    auto* overlay = root->add_component<SceneLoading>();
    overlay->bg = engine::Handle<engine::Node>(background->node());
    overlay->content = engine::Handle<engine::Node>(panel);
    overlay->loadingText = engine::Handle<engine::Text>(text);
    return root;
  });
}

SceneLoading* SceneLoading::Instance() {
  if (instance_) return instance_.get();
  engine::Node* root = InstantiateKept(TAG, TEMPLATE_NAME, &RegisterTemplate);
  if (!root) return nullptr;
  auto* overlay = root->get_component<SceneLoading>();
  if (!overlay) {
    engine::log_error(TAG, std::string("template ") + TEMPLATE_NAME + " holds no SceneLoading");
    return nullptr;
  }
  // A scene may have placed its own overlay first; the made one still becomes the instance.
  instance_ = engine::Handle<SceneLoading>(overlay);
  overlay->FinishLoading();
  return overlay;
}

void SceneLoading::on_create() {
  // The first overlay created claims the instance; a later one finds the handle taken and leaves
  // it alone.
  if (!instance_) instance_ = engine::Handle<SceneLoading>(this);
}

void SceneLoading::on_start() { UpdateText(); }

void SceneLoading::on_update() { AdvancePercent(); }

void SceneLoading::StartLoading() {
  // A hide still waiting from an earlier finish (the one made with the overlay, or the last
  // screen's) would take the panels away from this wait.
  BeginWait();
  progress.percent = 0;
  UpdateText();
  ShowPanels();
}

void SceneLoading::FinishLoading() {
  progress.percent = LoadingPercent::DONE;
  UpdateText();
  // The text is already at its final value here, so the player sees it for the length of the delay
  // before the panels go.
  AfterRealDelay(HIDE_DELAY_SECONDS, [this] { HidePanels(); });
}

void SceneLoading::ShowPanels() {
  if (engine::Node* n = bg.get()) n->set_active(true);
  if (engine::Node* n = content.get()) n->set_active(true);
}

void SceneLoading::HidePanels() {
  if (engine::Node* n = bg.get()) n->set_active(false);
  if (engine::Node* n = content.get()) n->set_active(false);
}
