/*
 * Collects the active cells afresh on each call, then derives each position from the cell's index
 * alone.
 */
#include "ui/GridLayout.h"

#include <algorithm>
#include <vector>

#include "engine/scene/node.h"

void GridLayout::Arrange() {
  std::vector<engine::RectTransform*> cells;
  for (size_t i = 0; i < node()->child_count(); ++i) {
    engine::Node* child = node()->child(i);
    if (child->active_self() && child->rect_transform()) cells.push_back(child->rect_transform());
  }
  // A column count below 1 would otherwise divide by zero.
  const int perRow = std::max(1, columns);
  const int count = static_cast<int>(cells.size());
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow;
    const int inRow = std::min(perRow, count - row * perRow);
    // Five cells in three columns leave two in row 1, at columns -0.5 and 0.5: x is -81 and 81, y
    // is -297 with the default sizes.
    const float column = static_cast<float>(i % perRow) - static_cast<float>(inRow - 1) / 2;
    engine::RectTransform* rt = cells[static_cast<size_t>(i)];
    rt->anchor_min = rt->anchor_max = {0.5f, 1.0f};
    rt->pivot = {0.5f, 0.5f};
    rt->anchored_position = {column * (cellSize.x + spacing.x),
                             -(static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y / 2)};
  }
}
