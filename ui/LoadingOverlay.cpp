/*
 * Creates overlay nodes from templates, copies the percent into its label, and runs delayed ends.
 * A delayed end remembers the wait number that was current when it was requested. BeginWait raises
 * that number, so an older end still wakes up but finds a mismatch and does nothing.
 */
#include "ui/LoadingOverlay.h"

#include <string>

#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"

engine::Node* LoadingOverlay::InstantiateKept(const char* tag, const char* templateName, void (*registerTemplate)()) {
  if (!engine::SceneTree::current()) {
    engine::log_error(tag, std::string(tag) + " asked for while no engine runs");
    return nullptr;
  }
  if (!engine::has_template(templateName)) registerTemplate();
  engine::Node* root = engine::instantiate(templateName, nullptr);
  if (root) root->keep_across_loads();
  return root;
}

void LoadingOverlay::UpdateText() {
  if (engine::Text* text = loadingText.get()) text->text = progress.Text();
}

void LoadingOverlay::AdvancePercent() {
  progress.Advance();
  UpdateText();
}

void LoadingOverlay::AfterRealDelay(float seconds, std::function<void()> then) {
  // The generation is taken now, not when the routine first runs.
  start_routine(RunAfterRealDelay(seconds, generation_, std::move(then)));
}

engine::Routine LoadingOverlay::RunAfterRealDelay(float seconds, int generation, std::function<void()> then) {
  // With generation_ at 3 when the end was requested, a BeginWait during the sleep makes it 4 and
  // `then` is dropped.
  co_await engine::wait_real_seconds(seconds);
  // The routine belongs to this overlay, so it is alive here.
  if (generation == generation_ && then) then();
}
