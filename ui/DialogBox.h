#pragma once
// The story dialogue's box: a screen-wide layer over the round with the two speakers' portraits,
// the speech box and the typed line. A tap anywhere on it (the "DialogueBox" hit area) advances
// the dialogue. The box starts switched off; Dialog::Load shows it.
#include "characters/Dialog.h"
#include "engine/scene/node.h"

namespace dialog_box {

constexpr const char* NODE_NAME = "Dialogue";
constexpr const char* HIT_AREA_NAME = "DialogueBox";
constexpr const char* TEXT_NAME = "DialogueText";
constexpr const char* BOX_PICTURE = "Pictures/dialogue/box.png";
constexpr const char* RIVAL_PICTURE = "Pictures/dialogue/rival.png";
constexpr const char* PLAYER_PICTURE = "Pictures/dialogue/player.png";
constexpr int SORT_ORDER = 40;  ///< over the round's own interface

// Builds the box under `parent` and returns its Dialog.
Dialog* Build(engine::Node* parent);

}  // namespace dialog_box
