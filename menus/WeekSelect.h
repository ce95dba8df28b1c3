#pragma once
// WeekSelect: the story-mode week panel on the mode-selection screen. It shows one week at a
// time: the names of its songs, its title (the first song's singer, upper case), the week's best
// score and whether story mode has opened it. The week shown is the level flow's currentWeek
// itself, so the week the player leaves on the panel is the one story mode plays; the arrows step
// to the next or previous week that has songs. Main thread only.
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"

class HighScore;

class WeekSelect : public engine::Component {
 public:
  engine::Handle<engine::Node> highScore;                ///< weak: the node of the week's best-score view (HighScore)
  std::vector<engine::Handle<engine::Text>> listTracks;  ///< weak: one label per song slot
  engine::Handle<engine::Text> currentWeek;              ///< weak: the week's title
  engine::Handle<engine::Node> gNextWeek, gPrevWeek;     ///< weak: the arrows
  engine::Handle<engine::Node> gLockWeek;                ///< weak: shown over a locked week
  engine::Handle<engine::Node> gStartGame;               ///< weak: the start button

  // Draws the level flow's current week; false (nothing redrawn) when that week has no songs.
  bool refreshWeek();
  void NextWeek();
  void PrevWeek();

 protected:
  void on_enable() override;
};
