#pragma once
// GridLayout: places the active children of its node in rows from the top, `columns` to a row,
// each row centred, every cell `cellSize` apart by `spacing`. It runs every frame, so cells
// that are added later (a store that builds its cells when it first opens) take their places
// before they are drawn. Children without a layout rectangle are left alone. Main thread only.
#include "engine/core/math.h"
#include "engine/scene/component.h"

class GridLayout : public engine::Component {
 public:
  engine::Vec2 cellSize{150, 190};
  engine::Vec2 spacing{12, 12};
  int columns = 3;

  // Places the children now.
  void Arrange();

 protected:
  void on_update() override { Arrange(); }
};
