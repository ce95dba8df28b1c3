/*
 * Checks how a Character turns game events into animator triggers, a tint and positions, first
 * with controllers made to order and then with the ready-made stage characters. A pose call works
 * out an index, using the swap flag of the live ILevelFlow, and sets the matching trigger if the
 * controller declares it; the animator then changes state as frames are stepped. Many tests step
 * no frames, so the triggers stay set and can be read back. ILevelFlow and SHOW_CHARACTERS are
 * global, so the fixtures reset what their tests change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/StageArt.h"
#include "characters/StageCharacters.h"
#include "core/GameConstants.h"
#include "core/ILevelFlow.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"

namespace {

// Sets just the path; the one test that needs a size registers it in manual_image_sizes.
engine::Sprite Pic(std::string path) {
  engine::Sprite s;
  s.path = std::move(path);
  return s;
}

// A controller that declares exactly `triggers` (and "IdleSpeed" when asked), with an idle clip
// of 1 second (8 frames at 8 per second).
std::shared_ptr<engine::AnimatorController> Declaring(const std::vector<std::string>& triggers, bool idleSpeed = true) {
  auto c = std::make_shared<engine::AnimatorController>();
  engine::AnimationClip idle;
  idle.name = "idle";
  idle.fps = 8;
  for (int i = 0; i < 8; ++i) idle.frames.push_back(Pic("idle.png"));
  // IdleSpeed is the speed parameter of the state, so a value of 2 plays the 1 second clip in half
  // a second. The state names it even when idleSpeed is false and the controller does not declare
  // it.
  c->states.push_back({"Idle", c->add_clip(idle), 1, "IdleSpeed", ""});
  for (const auto& t : triggers) c->add_trigger(t);
  if (idleSpeed) c->add_float("IdleSpeed", 1);
  return c;
}

// Both ends are included: from 0 to 3 gives four names.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// The level flow's swap flag, as the characters read it.
class SwapFlow : public engine::Component, public ILevelFlow {
 public:
  bool swap = false;
  // Read when a pose is set, so changing swap takes effect on a character that already exists.
  bool IsSwapCharacter() const override { return swap; }
  void SetSwapCharacter(bool value) override { swap = value; }
};

class CharacterTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the live pointer is cleared while the engine and the
  // flow node still exist. Leaving either global as it was would carry into later tests.
  ~CharacterTest() override {
    ILevelFlow::SetLive(nullptr);
    GameConstants::SHOW_CHARACTERS = 1;
  }

  // A character with its sprite, its animator declaring `triggers` and the idle clip "idle".
  Character* Make(const std::vector<std::string>& triggers) {
    // The order matters: Character takes its sprite and normal colour when it is added, so the
    // renderer and its colour have to be there first. A second call points sprite_ and animator_
    // at the newer character.
    engine::Node* n = engine::create_node("singer");
    sprite_ = n->add_component<engine::SpriteRenderer>();
    sprite_->color = {0.9f, 0.8f, 0.7f, 1};
    animator_ = n->add_component<engine::Animator>();
    animator_->set_controller(Declaring(triggers));
    auto* c = n->add_component<Character>();
    c->animator = animator_;
    c->idleClip = "idle";
    return c;
  }

  // The names of the triggers now set.
  std::vector<std::string> SetTriggers() const {
    // The names come in the order the controller declares them, not in the order they were set:
    // Sing(0) followed by Idle still reads as Idle, Sing0.
    std::vector<std::string> out;
    for (const auto& p : animator_->parameters())
      if (p.kind == engine::AnimatorParameterKind::TRIGGER && animator_->get_trigger(p.name)) out.push_back(p.name);
    return out;
  }

  void ClearTriggers() {
    // With no frames stepped nothing uses the triggers up, so a test clears them here to see the
    // effect of the next call alone.
    for (const auto& p : animator_->parameters())
      if (p.kind == engine::AnimatorParameterKind::TRIGGER) animator_->reset_trigger(p.name);
  }

  void Swap(bool on) {
    // The flow is made on first use. A test that never calls Swap has no live flow, and its poses
    // are not swapped.
    if (!flow_) {
      flow_ = engine::create_node("LevelFlow")->add_component<SwapFlow>();
      ILevelFlow::SetLive(flow_);
    }
    flow_->swap = on;
  }

  // Holds the scene that the pointers below refer into; they are not owned here.
  engine::Engine engine_;
  SwapFlow* flow_ = nullptr;
  engine::SpriteRenderer* sprite_ = nullptr;
  engine::Animator* animator_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(CharacterTest, CreationTakesTheSpritesColourAsNormal) {
  Character* c = Make({});
  EXPECT_EQ(c->spriteRenderer.get(), sprite_);
  EXPECT_EQ(c->normalColor, (engine::Color{0.9f, 0.8f, 0.7f, 1}));
  EXPECT_TRUE(sprite_->visible);
}

TEST_F(CharacterTest, SpriteIsFoundOnAChildWhenTheObjectHasNone) {
  engine::Node* n = engine::create_node("singer");
  // The child has to exist before the Character is added, because the search happens at that
  // moment.
  auto* childSprite = engine::create_node("body", n)->add_component<engine::SpriteRenderer>();
  auto* c = n->add_component<Character>();
  EXPECT_EQ(c->spriteRenderer.get(), childSprite);
}

TEST_F(CharacterTest, IdleSetsTheTriggerAndASpeedOfOneLoopPerBeat) {
  struct Case {
    int tempo;
    float scale;
    float speed;
  };
  // The speed is tempo / 60 * scale, so 90 at scale 2 gives 1.5 * 2 = 3. A tempo of 0 gives speed
  // 0 and still sets the trigger.
  for (const Case& k : {Case{120, 1, 2}, Case{60, 1, 1}, Case{90, 2, 3}, Case{0, 1, 0}}) {
    Character* c = Make({"Idle"});
    c->idleSpeedScale = k.scale;
    c->Idle(k.tempo);
    EXPECT_FLOAT_EQ(c->idleSpeed, k.speed) << "tempo " << k.tempo;
    EXPECT_FLOAT_EQ(animator_->get_float("IdleSpeed"), k.speed) << "tempo " << k.tempo;
    EXPECT_EQ(SetTriggers(), Names{"Idle"});
  }
}

TEST_F(CharacterTest, AtTheComputedSpeedTheIdleClipPlaysOnceInOneBeat) {
  Character* c = Make({"Idle"});
  c->Tick(120);  // Tick is the beat listener's name for Idle
  EXPECT_FLOAT_EQ(animator_->get_float("IdleSpeed"), 2);
  engine_.step_frames(8, 1.0f / 16);  // half a second: one beat at 120
  // Half a second at speed 2 is 1 second of clip time, the whole clip. The value reads 1 after one
  // pass and does not wrap to 0.
  EXPECT_FLOAT_EQ(animator_->normalized_time(), 1.0f);
}

TEST_F(CharacterTest, UndeclaredNamesAreSkippedSilently) {
  engine::Node* n = engine::create_node("singer");
  n->add_component<engine::SpriteRenderer>();
  animator_ = n->add_component<engine::Animator>();
  // Declares neither a trigger nor IdleSpeed, so no call below has anything to set.
  animator_->set_controller(Declaring({}, false));
  auto* c = n->add_component<Character>();
  c->animator = animator_;
  c->idleClip = "idle";
  engine::LogCapture log;
  c->Idle(100);
  c->Sing(2);
  c->SingLongStart(1);
  c->SingLongEnd(1);
  c->MissTap(0);
  EXPECT_TRUE(log.entries().empty());
  // The speed is still computed and kept in the field when there is no parameter to receive it.
  EXPECT_FLOAT_EQ(c->idleSpeed, 1.0f * 100 / 60);
}

TEST_F(CharacterTest, PoseTriggersWithAndWithoutTheSwap) {
  // Index given -> trigger index set, for every index, with the swap flag clear and set.
  const int plain[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  // The swap exchanges 0 with 3 and 4 with 7; the other indices stay as they are.
  const int swapped[8] = {3, 1, 2, 0, 7, 5, 6, 4};
  Names all = Numbered("Sing", 0, 7);
  for (const auto& n : Numbered("MissTap", 0, 7)) all.push_back(n);
  Character* c = Make(all);
  for (bool swap : {false, true}) {
    Swap(swap);
    for (int i = 0; i < 8; ++i) {
      const int want = swap ? swapped[i] : plain[i];
      ClearTriggers();
      c->Sing(i);
      EXPECT_EQ(SetTriggers(), Names{"Sing" + std::to_string(want)}) << "swap " << swap << " index " << i;
      ClearTriggers();
      c->MissTap(i);
      EXPECT_EQ(SetTriggers(), Names{"MissTap" + std::to_string(want)}) << "swap " << swap << " index " << i;
    }
  }
}

TEST_F(CharacterTest, MissingExtraPosesFallBackToTheirDirection) {
  Character* c = Make(Numbered("Sing", 0, 3));
  // Sing5 is not declared, so the pose four lower is used: 5 - 4 = 1.
  c->Sing(5);
  EXPECT_EQ(SetTriggers(), Names{"Sing1"});
  ClearTriggers();
  Swap(true);
  c->Sing(4);  // tries 7, then falls back to 0, which the swap turns into 3
  EXPECT_EQ(SetTriggers(), Names{"Sing3"});
  ClearTriggers();
  c->Sing(-1);  // no pose and nothing to fall back to
  EXPECT_TRUE(SetTriggers().empty());
}

TEST_F(CharacterTest, AMissingBasicPoseSetsNothing) {
  // Sing1 is left out among declared neighbours, so a fallback to another pose would show.
  // MissTap1 is declared to prove that MissTap(5) does not fall back to it the way Sing(5) falls
  // back to Sing1.
  Character* c = Make({"Sing0", "Sing2", "Sing3", "MissTap1"});
  c->Sing(1);
  EXPECT_TRUE(SetTriggers().empty());
  c->MissTap(5);  // a miss has no fallback
  EXPECT_TRUE(SetTriggers().empty());
}

TEST_F(CharacterTest, HoldsClearEveryHoldTriggerBeforeSettingTheirOwn) {
  Names all = Numbered("SingLongStart", 0, 7);
  for (const auto& n : Numbered("SingLongEnd", 0, 7)) all.push_back(n);
  all.push_back("Sing2");
  Character* c = Make(all);
  // Everything is set beforehand, so what remains shows exactly which triggers a hold clears.
  for (const auto& n : all) animator_->set_trigger(n);
  c->SingLongStart(6);
  EXPECT_EQ(SetTriggers(), (Names{"SingLongStart6", "Sing2"})) << "other triggers are left alone";
  // The start trigger left from the call before is cleared too, so it cannot fire after the
  // release.
  c->SingLongEnd(2);
  EXPECT_EQ(SetTriggers(), (Names{"SingLongEnd2", "Sing2"}));
}

TEST_F(CharacterTest, MissTintStaysUntilASingAHoldStartOrABeat) {
  Character* c = Make({});  // nothing declared: the tint still comes and goes
  const engine::Color normal = c->normalColor;
  c->MissTap(2);
  EXPECT_EQ(sprite_->color, c->colorChangeWhenMiss);
  c->SingLongEnd(2);
  EXPECT_EQ(sprite_->color, c->colorChangeWhenMiss) << "a release keeps the tint";
  c->SingLongStart(2);
  EXPECT_EQ(sprite_->color, normal);
  c->MissTap(0);
  c->Sing(1);
  EXPECT_EQ(sprite_->color, normal);
  c->MissTap(0);
  c->Idle(100);
  EXPECT_EQ(sprite_->color, normal);
}

TEST_F(CharacterTest, PositionsComeFromTheSpritesBounds) {
  engine::manual_image_sizes().set("body.png", 200, 100);  // 2 x 1 units at 100 pixels a unit
  Character* c = Make({});
  sprite_->sprite = Pic("body.png");
  sprite_->sprite.pivot = {0.5f, 0.0f};  // feet at the origin
  c->transform().set_position({1, 2, 0});
  c->offsetShowCam = 0.5f;
  // With its feet at (1, 2) the sprite spans x 0 to 2 and y 2 to 3. The expected left and right
  // points, 0.5 and 1.5, lie half a unit inside those edges.
  EXPECT_EQ(c->GetCenterPosition(), (engine::Vec3{1, 2.5f, 0}));
  EXPECT_EQ(c->GetLeftPosition(), (engine::Vec3{0.5f, 2.5f, 0}));
  EXPECT_EQ(c->GetRightPosition(), (engine::Vec3{1.5f, 2.5f, 0}));
  EXPECT_EQ(c->GetBottomPosition(), (engine::Vec3{1, 2, 0}));
  EXPECT_EQ(c->GetFootPosition(), (engine::Vec3{1, 2, 0})) << "no foot point: the object's own position";
  // The size table is shared, so the entry is removed for later tests. The checks above are
  // EXPECT, so a failure still reaches this line.
  engine::manual_image_sizes().clear();
}

TEST_F(CharacterTest, SetPositionPutsTheFootPointOnTheGivenPoint) {
  Character* c = Make({});
  engine::Node* foot = engine::create_node("foot", c->node());
  foot->transform().set_local_position({0, -0.5f, 0});
  c->footTransform = foot;
  // The foot is 0.5 below the object, so putting the foot at y 0 lifts the object to y 0.5.
  c->SetPosition({2, 0, 0});
  EXPECT_EQ(c->transform().position(), (engine::Vec3{2, 0.5f, 0}));
  EXPECT_EQ(c->GetFootPosition(), (engine::Vec3{2, 0, 0}));
}

TEST_F(CharacterTest, SortingOrderIsTheSpritesOrder) {
  Character* c = Make({});
  sprite_->sorting_order = 4;
  EXPECT_EQ(c->GetSortingOrder(), 4);
  c->SetSortingOrder(-3);
  EXPECT_EQ(sprite_->sorting_order, -3);
}

TEST_F(CharacterTest, HiddenCharactersStillTakeEveryCall) {
  // Has to be set before Make, because the sprite is already hidden once the character is created.
  GameConstants::SHOW_CHARACTERS = 0;
  Character* c = Make({"Idle", "Sing0"});
  EXPECT_FALSE(sprite_->visible);
  c->Sing(0);
  c->Idle(120);
  EXPECT_EQ(SetTriggers(), (Names{"Idle", "Sing0"}));
  EXPECT_FLOAT_EQ(animator_->get_float("IdleSpeed"), 2);
}

/* OUR STAGE CHARACTERS */

class StageCharacterTest : public ::testing::Test {
 protected:
  ~StageCharacterTest() override { ILevelFlow::SetLive(nullptr); }
  engine::Engine engine_;
};

TEST_F(StageCharacterTest, ControllersDeclareEveryNameTheCharacterUses) {
  for (auto who : {stage_art::StageCharacter::JUNO, stage_art::StageCharacter::VEX, stage_art::StageCharacter::BIP}) {
    Character* c = stage_art::CreateStageCharacter(nullptr, who, "singer", {0, 0, 0}, 0);
    engine::Animator* a = c->animator.get();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->has_parameter("Idle"));
    EXPECT_TRUE(a->has_parameter("IdleSpeed"));
    // Indices 0 to 3 are enough, as Sing falls back to them for 4 to 7.
    for (int n = 0; n < 4; ++n)
      for (const char* prefix : {"Sing", "SingLongStart", "SingLongEnd", "MissTap"})
        EXPECT_TRUE(a->has_parameter(prefix + std::to_string(n))) << prefix << n;
    // The idle clip needs a real length, since Idle sets a speed of one loop per beat.
    EXPECT_GT(a->clip_length(c->idleClip), 0);
    EXPECT_FALSE(c->icon.empty());
    EXPECT_FALSE(c->iconDie.empty());
  }
}

TEST_F(StageCharacterTest, PosesPlayOutHoldsWaitForTheReleaseAndBeatsDoNotCutIn) {
  Character* c = stage_art::CreateStageCharacter(nullptr, stage_art::StageCharacter::JUNO, "singer", {0, 0, 0}, 0);
  engine::Animator* a = c->animator.get();
  const float dt = 1.0f / 60;
  c->Sing(3);
  engine_.step_frames(1, dt);
  EXPECT_EQ(a->current_state_name(), "Sing3");
  c->Idle(200);  // a beat during the pose waits for it to end
  // After 11 steps, about 0.18 s, the pose is still running; after 41, about 0.68 s, it has ended
  // and Idle is back.
  engine_.step_frames(10, dt);
  EXPECT_EQ(a->current_state_name(), "Sing3");
  engine_.step_frames(30, dt);
  EXPECT_EQ(a->current_state_name(), "Idle");

  c->SingLongStart(2);
  engine_.step_frames(1, dt);
  EXPECT_EQ(a->current_state_name(), "SingLongStart2");
  c->Idle(200);
  // Two seconds is far longer than the sung pose above lasted, so the hold is not just slow to
  // end.
  engine_.step_frames(120, dt);
  EXPECT_EQ(a->current_state_name(), "SingLongStart2") << "a hold lasts until it is released";
  // The beat during the hold does not get in first: the release state comes on the next step, and
  // Idle follows within half a second.
  c->SingLongEnd(2);
  engine_.step_frames(1, dt);
  EXPECT_EQ(a->current_state_name(), "SingLongEnd2");
  engine_.step_frames(30, dt);
  EXPECT_EQ(a->current_state_name(), "Idle");

  c->MissTap(1);
  engine_.step_frames(1, dt);
  EXPECT_EQ(a->current_state_name(), "MissTap1");
  // Index 1 is the downward pose, shown here on its first picture.
  EXPECT_EQ(c->spriteRenderer->sprite.path,
            stage_art::CharacterFramePath(stage_art::StageCharacter::JUNO, "miss_down", 0));
}

TEST(StageArtTest, EveryPictureTheStagesUseIsInTheAssets) {
  const std::filesystem::path assets = TAPFALL_ASSETS_DIR;
  const auto paths = stage_art::AllPicturePaths();
  // Keeps the loop below from passing on an empty or badly shortened list.
  EXPECT_GT(paths.size(), 90u);
  for (const std::string& p : paths) EXPECT_TRUE(std::filesystem::is_regular_file(assets / p)) << p;
}

}  // namespace
