/*
 * Plays a pretend rewarded advert by building a full-screen panel in code and reporting the result
 * when it ends. ShowRewarded hands the callback to the panel, whose routine waits, reports and
 * destroys its own node. Both the normal end and an early destruction go through End, which lets
 * only the first of them reach the callback.
 */
#include "services/LocalAdvertProvider.h"

#include <utility>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

constexpr const char* TAG = "LocalAdvert";

// One weak handle shared by all providers. It empties when the panel is destroyed, so nothing has
// to clear it.
engine::Handle<LocalAdvertPanel>& Showing() {
  static engine::Handle<LocalAdvertPanel> panel;
  return panel;
}

LocalAdvertPanel* BuildPanel() {
  engine::Node* root = engine::create_node(LocalAdvertProvider::PANEL_NAME);
  root->keep_across_loads();
  root->make_rect_transform();
  root->add_component<engine::Canvas>()->sort_order = LocalAdvertProvider::PANEL_SORT_ORDER;
  auto* scaler = root->add_component<engine::CanvasScaler>();
  scaler->reference_resolution = {640, 1138};
  scaler->match = 0.5f;

  engine::Node* back = root->create_child("Background");
  back->make_rect_transform().stretch();
  // Opaque, and a raycast target: the advert covers the game and takes every tap.
  back->add_component<engine::Image>()->color = engine::Color::rgba8(250, 245, 230);

  engine::Node* label = root->create_child("Text");
  label->make_rect_transform().stretch();
  auto* text = label->add_component<engine::Text>();
  text->text = LocalAdvertProvider::PANEL_TEXT;
  text->font_size = 96;
  text->bold = true;
  text->align = engine::TextAlign::MIDDLE_CENTER;
  text->color = engine::Color::rgba8(30, 30, 40);
  text->raycast_target = false;
  return root->add_component<LocalAdvertPanel>();
}

}  // namespace

bool LocalAdvertProvider::IsShowing() { return static_cast<bool>(Showing()); }

bool LocalAdvertProvider::ShowRewarded(std::function<void(engine::RewardedResult)> closed) {
  // On a refusal the callback is dropped without being called; the caller learns of it only from
  // the false result.
  if (IsShowing() || !engine::SceneTree::current()) return false;
  LocalAdvertPanel* panel = BuildPanel();
  panel->closed = std::move(closed);
  Showing() = engine::Handle<LocalAdvertPanel>(panel);
  engine::log_info(TAG, "showing the local advert");
  return true;
}

void LocalAdvertPanel::on_start() { start_routine(Play()); }

engine::Routine LocalAdvertPanel::Play() {
  // Real time, so a game paused with time scale 0 does not hold the advert open.
  co_await engine::wait_real_seconds(LocalAdvertProvider::ADVERT_SECONDS);
  // Reports before destroying, so on_destroy finds no callback left and cannot add a failure. The
  // panel still counts as showing during the callback, so a new request made from inside it is
  // refused.
  End(engine::RewardedResult::FINISHED);
  engine::destroy(node());
}

void LocalAdvertPanel::on_destroy() {
  // Destroyed before its time (the app closing): the request still ends, as a failure.
  End(engine::RewardedResult::FAILED);
}

void LocalAdvertPanel::End(engine::RewardedResult result) {
  std::function<void(engine::RewardedResult)> fn = std::move(closed);
  // A moved-from std::function has no guaranteed state, so it is emptied explicitly, and before
  // the call, so that a nested End does nothing.
  closed = nullptr;
  if (fn) fn(result);
}
