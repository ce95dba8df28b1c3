#include "ui/Toast.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"
#include "engine/tween/node_tweens.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_layout.h"
#include "ui/UiBuild.h"

void Toast::showToast(IToastCache* cache, const std::string& message, std::function<void()> onDone) {
  // A view taken again before it ended: the earlier call's action still runs, once.
  rise_.kill();
  fit_.kill();
  RunDone();
  cache_ = cache;
  cacheOwner_ = dynamic_cast<engine::Component*>(cache);
  onDone_ = std::move(onDone);
  infoText = message;
  engine::Text* text = node()->get_component<engine::Text>();
  if (!text) text = node()->get_component_in_children<engine::Text>(true);
  label = text;
  engine::RectTransform* panel = node()->rect_transform();
  if (panel) panel->anchored_position = {0, startPosition};
  if (text) text->text = message;
  // The label is measured when it is laid out; the panel follows two fixed steps later.
  engine::Handle<Toast> self(this);
  const float fitDelay = 2 * engine::game_clock().fixed_delta_time();
  fit_ = engine::tween_value(this, 0, 1, fitDelay, [](float) {}).set_unscaled().on_complete([self] {
    if (Toast* t = self.get()) t->FitToText();
  });
  node()->set_as_last_sibling();
  engine::kill_tweens_of(node(), false);
  if (panel) {
    rise_ =
        engine::tween_anchor_pos(node(), {panel->anchored_position.x, panel->anchored_position.y + RISE}, RISE_SECONDS)
            .set_ease(engine::Ease::OUT_QUAD)
            .set_unscaled()
            .on_complete([self] {
              if (Toast* t = self.get()) t->OnComplete();
            });
  } else {
    OnComplete();
  }
}

float Toast::MaxTextWidth() const {
  // The holder spans the screen; a toast keeps a margin on either side of it.
  const engine::Node* holder = node()->parent();
  const std::optional<engine::UiPlacement> placed = holder ? engine::ui_placement(holder) : std::nullopt;
  if (!placed || placed->scale.x <= 0) return 0;
  return placed->rect.w / placed->scale.x - 2 * SCREEN_MARGIN - PADDING;
}

void Toast::FitToText() {
  engine::RectTransform* panel = node()->rect_transform();
  engine::Text* text = label.get();
  if (!panel || !text) return;
  engine::Vec2 size = text->preferred_size();
  const float limit = MaxTextWidth();
  // A message wider than the screen breaks into lines inside it.
  text->wrap = limit > 0 && size.x > limit;
  if (text->wrap) {
    engine::TextLayoutOptions options;
    options.pixel_size = text->font_size;
    options.line_spacing = text->line_spacing;
    size = engine::layout_text(text->runs(), {0, 0, limit, 1e6f}, options, engine::text_measurer()).size;
    size.x = limit;
  }
  panel->size_delta = {size.x + PADDING, size.y + PADDING};
}

void Toast::OnComplete() {
  node()->set_active(false);
  if (cache_ && cacheOwner_) cache_->backToCache(node());
  RunDone();
}

void Toast::RunDone() {
  // Cleared before the call: the action may show this very view again.
  std::function<void()> done = std::move(onDone_);
  onDone_ = nullptr;
  if (done) done();
}

void Toast::on_destroy() { RunDone(); }

void RegisterToastTemplate() {
  if (engine::has_template(TOAST_TEMPLATE)) return;
  engine::register_template(TOAST_TEMPLATE, [](engine::Node* parent) {
    engine::Node* root = ui_build::Child(parent, TOAST_TEMPLATE, {0.5f, 0.5f}, {0, -400}, {400, 60});
    ui_build::Fill(root, engine::Color::rgba8(10, 12, 24, 225))->raycast_target = false;
    engine::Node* labelNode = ui_build::Stretched(root, "Text");
    engine::Text* text = ui_build::Label(labelNode, "", 28);
    text->wrap = false;
    root->add_component<Toast>()->label = text;
    return root;
  });
}
