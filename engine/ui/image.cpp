/*
 * Sizes a node to its sprite; the rectangle matches only while the anchors coincide.
 */
#include "engine/ui/image.h"

#include "engine/scene/node.h"

namespace engine {

void Image::set_native_size() {
  auto size = native_size();
  RectTransform* rt = node()->rect_transform();
  if (!size || !rt) return;
  rt->size_delta = *size;
}

}  // namespace engine
