#pragma once
// TextScoreBonusEffect: flashes the judgement of a hit. It shows the judgement's object, sets
// the label's text and colour, pops the label from half size (0.1 s), holds it (0.5 s), fades it
// out (0.4 s) and then hides the judgement's object again: 1 second in all. Each call replaces
// the effect that is running (its tweens are killed without completing).
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "gameplay/JudgeState.h"

class TextScoreBonusEffect : public engine::Component {
 public:
  /* FIELDS (set in the scene) */
  engine::Color colorEffectBad = engine::Color::white();
  engine::Color colorEffectCool = engine::Color::white();
  engine::Color colorEffectGood = engine::Color::white();
  engine::Color colorEffectPerfect = engine::Color::white();
  engine::Handle<engine::Node> gTextBad;  ///< weak: one object per judgement
  engine::Handle<engine::Node> gTextCool;
  engine::Handle<engine::Node> gTextGood;
  engine::Handle<engine::Node> gTextPerfect;
  engine::Handle<engine::Text> mainText;  ///< weak: the label; target and id of the tweens

  // The judgement's object and colour; a value outside the four judgements does nothing.
  void PlayEffectByState(JudgeState state, const std::string& text);
  // Plays the effect with any object, text and colour. A missing label still shows and hides the object.
  void PlayTextEffect(engine::Node* effectObject, const std::string& text, engine::Color color);

  // The id the effect's tweens carry (one per label).
  std::string TweenId() const;
};
