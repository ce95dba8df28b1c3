/*
 * Turns a judgement into an object and a colour, then runs one tween sequence on the label; when
 * the sequence completes, that object is hidden. PlayEffectByState just chooses, while
 * PlayTextEffect does the work and can be called directly. The id from TweenId links successive
 * calls on one label, so a new call can drop the earlier sequence.
 */
#include "gameplay/TextScoreBonusEffect.h"

#include "engine/tween/node_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace {
constexpr float POP_SECONDS = 0.1f;
constexpr float HOLD_SECONDS = 0.5f;
constexpr float FADE_SECONDS = 0.4f;

void SetShown(const engine::Handle<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.get()) n->set_active(shown);
}
}  // namespace

// Slot 12 with generation 3 gives "TextScoreBonusEffect#12.3", so effects on different labels do
// not cancel each other.
std::string TextScoreBonusEffect::TweenId() const {
  const engine::Text* label = mainText.get();
  if (!label) return "TextScoreBonusEffect";
  return "TextScoreBonusEffect#" + std::to_string(label->id().slot) + "." + std::to_string(label->id().generation);
}

void TextScoreBonusEffect::PlayEffectByState(JudgeState state, const std::string& text) {
  switch (state) {
    case JudgeState::PERFECT:
      PlayTextEffect(gTextPerfect.get(), text, colorEffectPerfect);
      return;
    case JudgeState::GOOD:
      PlayTextEffect(gTextGood.get(), text, colorEffectGood);
      return;
    case JudgeState::COOL:
      PlayTextEffect(gTextCool.get(), text, colorEffectCool);
      return;
    case JudgeState::BAD:
      PlayTextEffect(gTextBad.get(), text, colorEffectBad);
      return;
  }
  // Any other value: nothing at all.
}

void TextScoreBonusEffect::PlayTextEffect(engine::Node* effectObject, const std::string& text, engine::Color color) {
  // A replaced effect never hides its object, so the four go off here before the new one goes on.
  SetShown(gTextBad, false);
  SetShown(gTextCool, false);
  SetShown(gTextGood, false);
  SetShown(gTextPerfect, false);
  if (effectObject) effectObject->set_active(true);

  // The callback runs about a second later; the weak handle lets it skip an object destroyed
  // meanwhile.
  engine::Handle<engine::Node> shown(effectObject);
  engine::Text* label = mainText.get();
  if (!label) {
    // Without a label there is nothing to pop or fade; the judgement still goes after the same second.
    engine::Sequence seq = engine::make_sequence(this);
    seq.append_interval(POP_SECONDS + HOLD_SECONDS + FADE_SECONDS);
    seq.tween().on_complete([shown] { SetShown(shown, false); });
    return;
  }
  label->text = text;
  label->color = color;  // alpha included: a faded label shows again

  // The running effect is replaced, not finished: its completion must not hide the new object.
  const std::string id = TweenId();
  engine::kill_tweens_by_id(id, false);
  // Tweens without the id can also sit on the label or its node and would compete for alpha or
  // scale.
  engine::kill_tweens_of(label, false);
  engine::kill_tweens_of(label->node(), false);

  engine::Node* labelNode = label->node();
  labelNode->transform().set_local_scale({0.5f, 0.5f, 0});
  engine::Sequence seq = engine::make_sequence(label);
  seq.append(engine::tween_scale(labelNode, engine::Vec3{1, 1, 1}, POP_SECONDS));
  seq.append_interval(HOLD_SECONDS);
  seq.append(engine::tween_alpha(label, 0.0f, FADE_SECONDS));
  seq.tween().set_id(id).on_complete([shown] { SetShown(shown, false); });
}
