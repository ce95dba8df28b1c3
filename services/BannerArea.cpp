#include "services/BannerArea.h"

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"

void BannerArea::Show() { node()->set_active(true); }
void BannerArea::Hide() { node()->set_active(false); }

void BannerArea::on_create() {
  // Last among its siblings, so it is drawn above them.
  if (engine::Node* parent = node()->parent()) {
    node()->set_parent(nullptr);
    node()->set_parent(parent);
  }
}

void BannerArea::on_update() {
  if (lastRatio == heightDivideWidth) return;
  lastRatio = heightDivideWidth;
  ApplyRatio(lastRatio);
}

void BannerArea::ApplyRatio(float ratio) {
  ++applied_;
  float width = 0;
  for (engine::Node* n = node(); n; n = n->parent()) {
    auto* canvas = n->get_component<engine::Canvas>();
    if (canvas && canvas->is_root()) {
      width = canvas->size().x;
      break;
    }
  }
  const float height = width * ratio;
  if (auto* rt = node()->rect_transform()) rt->size_delta = {rt->size_delta.x, height - rt->anchored_position.y};
  for (const auto& handle : listReposition) {
    engine::Node* holder = handle.get();
    engine::RectTransform* panel = holder ? holder->rect_transform() : nullptr;
    if (!panel) continue;
    panel->set_offset_min({panel->offset_min().x, height});
  }
}
