#pragma once
// PlayerRankBoard: one row of a player ranking (rank, name, trophies). Main thread only.
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class PlayerRankBoard : public engine::Component {
 public:
  engine::Handle<engine::Text> rankNumber;    ///< weak
  engine::Handle<engine::Text> rankName;      ///< weak
  engine::Handle<engine::Text> trophyNumber;  ///< weak

  // Shows the name as given ("" for none) and the numbers in plain decimal.
  void setPlayerRankInfo(const std::string& playerName, int rank, int trophies);
  // Shows or hides the row's object.
  void setVisible(bool visible);
};
