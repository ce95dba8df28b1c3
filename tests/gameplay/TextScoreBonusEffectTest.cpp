/*
 * Plays judgement effects on a hand-built label with four judgement objects, then steps a 60 Hz
 * clock and checks which object is shown and how the label's text, colour and scale change. A test
 * calls PlayEffectByState, may read the start state before a frame has run, then moves time on
 * with Run. The expected course is a pop from half size, a hold at full alpha, a fade, and the
 * object hidden after one second. Further tests restart a running effect, pass a value outside the
 * four judgements and take the label away.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "gameplay/TextScoreBonusEffect.h"

namespace {

constexpr float DT = 1.0f / 60;

class TextScoreBonusEffectTest : public ::testing::Test {
 protected:
  // create_node is given no engine; engine_ is a member, so it already exists when this body runs.
  TextScoreBonusEffectTest() {
    engine::Node* root = engine::create_node("effect");
    effect_ = root->add_component<TextScoreBonusEffect>();
    engine::Node* labelNode = engine::create_node("label", root);
    labelNode->make_rect_transform();
    label_ = labelNode->add_component<engine::Text>();
    effect_->mainText = label_;
    effect_->colorEffectPerfect = {1, 0.9f, 0.2f, 1};
    effect_->colorEffectGood = {0.3f, 0.9f, 0.4f, 1};
    effect_->colorEffectCool = {0.3f, 0.7f, 1, 1};
    effect_->colorEffectBad = {0.9f, 0.3f, 0.4f, 1};
    for (auto* field : {&effect_->gTextPerfect, &effect_->gTextGood, &effect_->gTextCool, &effect_->gTextBad}) {
      engine::Node* n = engine::create_node("judgement", labelNode);
      n->set_active(false);
      *field = n;
    }
  }

  bool Shown(const engine::Handle<engine::Node>& n) const { return n->active_self(); }
  int ShownCount() const {
    return Shown(effect_->gTextPerfect) + Shown(effect_->gTextGood) + Shown(effect_->gTextCool) +
           Shown(effect_->gTextBad);
  }
  // Rounds to the nearest whole frame, so a quotient just under a whole number does not lose one:
  // 0.3 s gives 18 frames, 0.25 s gives 15.
  void Run(float seconds) { engine_.step_frames(static_cast<int>(seconds / DT + 0.5f), DT); }

  engine::Engine engine_;
  TextScoreBonusEffect* effect_ = nullptr;
  engine::Text* label_ = nullptr;
};

TEST_F(TextScoreBonusEffectTest, EachJudgementShowsItsObjectAndColourForOneSecond) {
  struct Case {
    JudgeState state;
    engine::Handle<engine::Node> TextScoreBonusEffect::*object;
    engine::Color TextScoreBonusEffect::*colour;
  };
  const Case cases[] = {
      {JudgeState::PERFECT, &TextScoreBonusEffect::gTextPerfect, &TextScoreBonusEffect::colorEffectPerfect},
      {JudgeState::GOOD, &TextScoreBonusEffect::gTextGood, &TextScoreBonusEffect::colorEffectGood},
      {JudgeState::COOL, &TextScoreBonusEffect::gTextCool, &TextScoreBonusEffect::colorEffectCool},
      {JudgeState::BAD, &TextScoreBonusEffect::gTextBad, &TextScoreBonusEffect::colorEffectBad}};
  for (const Case& k : cases) {
    // From the second case on, the label comes in with alpha 0 from the last fade, so the colour
    // check below also shows that a new effect restores alpha.
    effect_->PlayEffectByState(k.state, " x3");
    const auto& object = effect_->*(k.object);
    EXPECT_TRUE(Shown(object));
    EXPECT_EQ(ShownCount(), 1);
    EXPECT_EQ(label_->text, " x3");
    EXPECT_EQ(label_->color, effect_->*(k.colour));
    EXPECT_EQ(label_->transform().local_scale(), (engine::Vec3{0.5f, 0.5f, 0}));
    Run(0.3f);
    EXPECT_EQ(label_->transform().local_scale(), (engine::Vec3{1, 1, 1})) << "popped in after 0.1 s";
    EXPECT_FLOAT_EQ(label_->color.a, 1) << "held";
    Run(0.5f);
    EXPECT_LT(label_->color.a, 1) << "fading";
    EXPECT_TRUE(Shown(object));
    // 18 + 30 + 15 frames make 63, or 1.05 s: just past the end.
    Run(0.25f);
    EXPECT_FALSE(Shown(object)) << "hidden when the second is over";
    EXPECT_FLOAT_EQ(label_->color.a, 0);
  }
}

TEST_F(TextScoreBonusEffectTest, ANewJudgementReplacesTheRunningOne) {
  effect_->PlayEffectByState(JudgeState::GOOD, "");
  Run(0.7f);
  effect_->PlayEffectByState(JudgeState::PERFECT, " x2");
  EXPECT_FALSE(Shown(effect_->gTextGood));
  EXPECT_TRUE(Shown(effect_->gTextPerfect));
  EXPECT_FLOAT_EQ(label_->color.a, 1) << "a faded label shows again";
  EXPECT_EQ(label_->transform().local_scale(), (engine::Vec3{0.5f, 0.5f, 0}));
  Run(0.5f);  // past the first effect's end: its completion must not act
  EXPECT_TRUE(Shown(effect_->gTextPerfect));
  Run(0.6f);
  EXPECT_FALSE(Shown(effect_->gTextPerfect));
}

TEST_F(TextScoreBonusEffectTest, TheSameJudgementTwiceStaysUntilTheSecondEnds) {
  effect_->PlayEffectByState(JudgeState::COOL, "");
  Run(0.8f);
  effect_->PlayEffectByState(JudgeState::COOL, "");
  // Now 1.6 s after the first call but only 0.8 s after the second, so an end left over from the
  // first would have hidden the object.
  Run(0.8f);
  EXPECT_TRUE(Shown(effect_->gTextCool));
  Run(0.3f);
  EXPECT_FALSE(Shown(effect_->gTextCool));
}

TEST_F(TextScoreBonusEffectTest, AValueOutsideTheJudgementsChangesNothing) {
  label_->text = "before";
  effect_->PlayEffectByState(static_cast<JudgeState>(7), " x9");
  EXPECT_EQ(label_->text, "before");
  EXPECT_EQ(ShownCount(), 0);
  // Full scale, not the half size an effect starts from, shows that no pop began.
  EXPECT_EQ(label_->transform().local_scale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(TextScoreBonusEffectTest, WithoutALabelTheObjectStillComesAndGoes) {
  effect_->mainText = nullptr;
  effect_->PlayEffectByState(JudgeState::BAD, "");
  EXPECT_TRUE(Shown(effect_->gTextBad));
  Run(1.1f);
  EXPECT_FALSE(Shown(effect_->gTextBad));
}

}  // namespace
