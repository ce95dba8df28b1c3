#pragma once
// GameColors: a table of box colours picked by a count (the longer the run, the later the
// colour). The scene's author fills boxColors with 14 entries; DefaultBoxColors() is our palette.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class GameColors : public engine::Component {
 public:
  static inline engine::Handle<GameColors> ins;  ///< weak: the instance that started last
  std::vector<engine::Color> boxColors;

  // 1..5 -> entries 0..4; 6..9 and <= 0 -> 5; 10..14 -> 6; 15..19 -> 7; 20..29 -> 8; 30..39 -> 9;
  // 40..49 -> 10; 50..69 -> 11; 70..99 -> 12; >= 100 -> 13. White (warned once) past the table's end.
  engine::Color getBoxColor(int count);
  // The entry getBoxColor reads for `count`.
  static int BoxColorIndex(int count);
  // Our 14 colours, light to deep.
  static std::vector<engine::Color> DefaultBoxColors();

 protected:
  void on_start() override;

 private:
  bool warnedShortTable_ = false;
};
