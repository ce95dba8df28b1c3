#pragma once
// MapData: the parts of a song's stage (the "maps/" + song id template) that the round needs:
// the singers, the judgement text effect, the animations played around the round, and the tap
// line and box templates that replace the round's defaults (each may be absent).
#include <vector>

#include "characters/Character.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "gameplay/TextScoreBonusEffect.h"

class MapData : public engine::Component {
 public:
  /* FIELDS (set in the map template) */
  engine::Handle<Character> myPlayer;                            ///< weak: the player's singer
  engine::Handle<Character> opPlayer;                            ///< weak: the opposing singer
  engine::Handle<Character> cheerPlayer;                         ///< weak: keeps the beat only; may be none
  engine::Handle<TextScoreBonusEffect> textScoreBonusEffect;     ///< weak
  std::vector<engine::Handle<engine::Node>> listStartAnimation;  ///< weak: before the round
  std::vector<engine::Handle<engine::Node>> listEndAnimation;    ///< weak: after the song
  std::vector<engine::Handle<engine::Node>> listLoseAnimation;   ///< weak: after a lost round
  engine::Handle<engine::Node> tapArea;                          ///< weak: tap line template; none: the round's default
  engine::Handle<engine::Node> shortNote;  ///< weak: short box template; none: the round's default
  engine::Handle<engine::Node> longNote;   ///< weak: long box template; none: the round's default

  // The singers trade places: each moves onto the other's foot point, is mirrored (scale
  // (-x, y, 0)) and takes the other's drawing order; then myPlayer and opPlayer trade. The third
  // character stays. Without both singers it logs an error and changes nothing.
  void SwapCharacter();
};
