/*
 * Writes the row's three labels independently, skipping one whose handle is empty, and shows or
 * hides the row through its node's active flag.
 */
#include "ui/PlayerRankBoard.h"

#include "engine/scene/node.h"

void PlayerRankBoard::setPlayerRankInfo(const std::string& playerName, int rank, int trophies) {
  if (engine::Text* t = rankName.get()) t->text = playerName;
  if (engine::Text* t = rankNumber.get()) t->text = std::to_string(rank);
  if (engine::Text* t = trophyNumber.get()) t->text = std::to_string(trophies);
}

void PlayerRankBoard::setVisible(bool visible) { node()->set_active(visible); }
