/*
 * Turns a count into a box colour in two steps: fixed thresholds give a table index, then the
 * colour is read from the table that the scene supplies. The index step is static and uses no
 * instance state; the colour step needs a component for its table and its warn-once flag.
 */
#include "characters/GameColors.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"

// The tests run in rising order, so each needs only its upper bound: 17 fails <= 14, passes <= 19
// and gives 7. The result stays within 0..13.
int GameColors::BoxColorIndex(int count) {
  if (count >= 1 && count <= 5) return count - 1;
  if (count <= 9) return 5;  // 6..9, and counts of 0 or below
  if (count <= 14) return 6;
  if (count <= 19) return 7;
  if (count <= 29) return 8;
  if (count <= 39) return 9;
  if (count <= 49) return 10;
  if (count <= 69) return 11;
  if (count <= 99) return 12;
  return 13;
}

engine::Color GameColors::getBoxColor(int count) {
  const int index = BoxColorIndex(count);
  // With an empty table even index 0 fails this test, so white is returned.
  if (index < static_cast<int>(boxColors.size())) return boxColors[index];
  // A short table is a scene mistake; white keeps the boxes visible instead of reading past the end.
  if (!warnedShortTable_) {
    // Never set back here, so a component warns once however often it is asked.
    warnedShortTable_ = true;
    engine::log_warning("GameColors", "boxColors of " + node()->describe() + " has " +
                                          std::to_string(boxColors.size()) + " entries, 14 are needed; using white");
  }
  return engine::Color::white();
}

std::vector<engine::Color> GameColors::DefaultBoxColors() {
  using engine::Color;
  return {Color::rgba8(255, 236, 150), Color::rgba8(255, 214, 110), Color::rgba8(255, 186, 90),
          Color::rgba8(255, 156, 84),  Color::rgba8(255, 124, 96),  Color::rgba8(255, 98, 120),
          Color::rgba8(240, 84, 160),  Color::rgba8(206, 80, 200),  Color::rgba8(164, 90, 230),
          Color::rgba8(120, 104, 240), Color::rgba8(84, 130, 245),  Color::rgba8(60, 170, 240),
          Color::rgba8(50, 200, 200),  Color::rgba8(60, 220, 140)};
}

void GameColors::on_start() { ins = this; }
