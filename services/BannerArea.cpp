/*
 * Sizes a bottom strip to the banner's shape and raises the lower edges of the listed panels to
 * match. Each frame on_update compares the shared ratio with the one last applied and calls
 * ApplyRatio only on a change, so a canvas resize alone does not trigger a new layout.
 */
#include "services/BannerArea.h"

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"

BannerArea* BannerArea::Create(engine::Node* parent, const std::vector<engine::Node*>& panels) {
  engine::Node* strip = engine::create_node("BannerArea", parent);
  engine::RectTransform& rt = strip->make_rect_transform();
  rt.anchor_min = {0, 0};
  rt.anchor_max = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.anchored_position = {0, 0};
  rt.size_delta = {0, 0};
  auto* area = strip->add_component<BannerArea>();
  for (engine::Node* panel : panels) area->listReposition.emplace_back(panel);
  return area;
}

void BannerArea::Show() { node()->set_active(true); }
void BannerArea::Hide() { node()->set_active(false); }

void BannerArea::on_create() {
  // Last among its siblings, so it is drawn above them.
  if (engine::Node* parent = node()->parent()) {
    // Detaching and attaching again is what moves the node to the end of its parent's children.
    node()->set_parent(nullptr);
    node()->set_parent(parent);
  }
}

void BannerArea::on_update() {
  const float ratio = ShownRatio();
  if (lastRatio == ratio) return;
  lastRatio = ratio;
  ApplyRatio(lastRatio);
}

void BannerArea::ApplyRatio(float ratio) {
  ++applied_;
  float width = 0;
  // Climbs past nested canvases to the root one, whose width sets the scale; with none found the
  // height becomes 0.
  for (engine::Node* n = node(); n; n = n->parent()) {
    auto* canvas = n->get_component<engine::Canvas>();
    if (canvas && canvas->is_root()) {
      width = canvas->size().x;
      break;
    }
  }
  const float height = width * ratio;
  // Subtracting the strip's own offset keeps its top at the banner's height: for height 100 and an
  // offset of -20 the size is 120, and the top is still at 100.
  if (auto* rt = node()->rect_transform()) rt->size_delta = {rt->size_delta.x, height - rt->anchored_position.y};
  for (const auto& handle : listReposition) {
    engine::Node* holder = handle.get();
    engine::RectTransform* panel = holder ? holder->rect_transform() : nullptr;
    if (!panel) continue;
    // Only the bottom inset changes; the left one is written back as it was.
    panel->set_offset_min({panel->offset_min().x, height});
  }
}
