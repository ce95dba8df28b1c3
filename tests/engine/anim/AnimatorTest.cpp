/*
 * Drives an Animator with frames of a fixed length and reads back the path of the sprite it puts
 * on the SpriteRenderer of the same node. Each clip frame gets a path made of the clip's name and
 * the frame's index, so a string such as "idle2" tells both what plays and how far it has got. The
 * fixture attaches one small controller to a node, and the tests then set parameters, step the
 * engine and look at the state, the sprite, the triggers and the events. Setting a parameter only
 * records it, and the transition it asks for happens during a later step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"

namespace {

engine::Sprite Pic(std::string path) {
  engine::Sprite s;
  s.path = std::move(path);
  return s;
}

// Frames of 1/8 s stepped in frames of 1/16 s: every time is exact in binary.
constexpr float FPS = 8;
// Half a clip frame at normal speed, so two steps move a clip on by one frame.
constexpr float DT = 1.0f / 16;

// Frame i gets the path name + i: MakeClip("idle", 4, true) holds idle0 to idle3 and lasts 4 / 8 =
// 0.5 s.
engine::AnimationClip MakeClip(const std::string& name, int frames, bool loop) {
  engine::AnimationClip c;
  c.name = name;
  c.fps = FPS;
  c.loop = loop;
  for (int i = 0; i < frames; ++i) c.frames.push_back(Pic(name + std::to_string(i)));
  return c;
}

// Idle loops 4 frames at the rate of "IdleSpeed"; "Pose" plays 2 frames once and returns to
// Idle; "Hold" holds its last frame. "Pose" enters from any state, "Again" restarts Idle only
// from Idle.
std::shared_ptr<engine::AnimatorController> MakeController() {
  auto c = std::make_shared<engine::AnimatorController>();
  // The returned indices go into the states below. The order matters too: idle comes first and
  // hold is number 2, and tests address them as clips[0] and clip_length(2).
  const int idle = c->add_clip(MakeClip("idle", 4, true));
  const int pose = c->add_clip(MakeClip("pose", 2, false));
  const int hold = c->add_clip(MakeClip("hold", 3, false));
  c->states = {{"Idle", idle, 1, "IdleSpeed", ""}, {"Pose", pose, 1, "", "Idle"}, {"Hold", hold, 1, "", ""}};
  c->default_state = "Idle";
  // Parameters keep their order of declaration. The three triggers come first, which puts
  // IdleSpeed at index 3, where a test looks for it.
  c->add_trigger("Pose");
  c->add_trigger("Again");
  c->add_trigger("Hold");
  c->add_float("IdleSpeed", 1);
  c->transitions = {{"", "Pose", "Pose"}, {"Idle", "Again", "Idle"}, {"", "Hold", "Hold"}};
  return c;
}

// The engine is a member, so it exists before the constructor body creates the node. The node and
// its components are held as plain pointers, and the fixture does not delete them.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    node_ = engine::create_node("animated");
    sprite_ = node_->add_component<engine::SpriteRenderer>();
    animator_ = node_->add_component<engine::Animator>();
    controller_ = MakeController();
    // Setting the controller enters the default state at once, so every test begins in Idle with
    // idle0 showing and no frame stepped.
    animator_->set_controller(controller_);
  }

  std::string shown() const { return sprite_->sprite.path; }
  void step(int frames) { engine_.step_frames(frames, DT); }

  engine::Engine engine_;
  engine::Node* node_ = nullptr;
  engine::SpriteRenderer* sprite_ = nullptr;
  engine::Animator* animator_ = nullptr;
  std::shared_ptr<engine::AnimatorController> controller_;
};

TEST_F(AnimatorTest, DefaultStateShowsItsFirstFrameAtOnce) {
  EXPECT_EQ(animator_->current_state_name(), "Idle");
  EXPECT_EQ(shown(), "idle0") << "no blank sprite before the first update";
}

TEST_F(AnimatorTest, LoopingClipFollowsScaledTimeAndItsSpeedParameter) {
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    step(1);
    seen.push_back(shown());
  }
  // After n steps the clip is at n / 16 * 8 = n / 2 frames: step 1 gives 0.5 and still idle0, step
  // 2 gives idle1, and step 8 gives 4, which wraps to idle0.
  EXPECT_EQ(seen, (std::vector<std::string>{"idle0", "idle1", "idle1", "idle2", "idle2", "idle3", "idle3", "idle0"}));

  animator_->set_float("IdleSpeed", 2);
  EXPECT_FLOAT_EQ(animator_->current_state_speed(), 2);
  const float before = animator_->normalized_time();
  step(4);  // a quarter second at double speed: one whole loop
  // Normalized time goes on counting past a loop's end. If it wrapped to the range 0 to 1, a whole
  // loop would leave a difference of 0.
  EXPECT_FLOAT_EQ(animator_->normalized_time() - before, 1.0f);
}

TEST_F(AnimatorTest, TriggerEntersItsTargetOnceAndOneShotReturnsToItsNext) {
  // Three steps bring Idle to idle1 (1.5 frames), so the later idle0 can't be a position left over
  // from before Pose.
  step(3);
  animator_->set_trigger("Pose");
  EXPECT_TRUE(animator_->get_trigger("Pose"));
  step(1);
  EXPECT_EQ(animator_->current_state_name(), "Pose");
  EXPECT_EQ(shown(), "pose0");
  EXPECT_FALSE(animator_->get_trigger("Pose")) << "a transition uses its trigger up";
  step(4);  // the clip's 2 frames last a quarter second
  EXPECT_EQ(animator_->current_state_name(), "Idle");
  EXPECT_EQ(shown(), "idle0") << "the next state starts from its first frame";
}

TEST_F(AnimatorTest, TransitionFromAGivenStateWaitsUntilThatStateIsCurrent) {
  animator_->set_trigger("Pose");
  step(1);
  animator_->set_trigger("Again");
  // Pose lasts four steps, so it is still running here while Again waits.
  step(2);
  EXPECT_EQ(animator_->current_state_name(), "Pose") << "Again does not leave Pose";
  EXPECT_TRUE(animator_->get_trigger("Again")) << "an unused trigger stays set";
  step(3);  // Pose ends, Idle starts; the waiting trigger restarts it on the next update
  EXPECT_EQ(animator_->current_state_name(), "Idle");
  // Idle is current with or without the restart, so only the used-up trigger shows that the
  // transition was taken.
  EXPECT_FALSE(animator_->get_trigger("Again"));

  animator_->set_trigger("Pose");
  // No step lies between setting and resetting, so no update ever sees the trigger.
  animator_->reset_trigger("Pose");
  step(1);
  EXPECT_EQ(animator_->current_state_name(), "Idle") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, OneShotWithoutNextHoldsItsLastFrame) {
  animator_->set_trigger("Hold");
  step(1);
  // Twenty steps are 1.25 s, far beyond the 3 / 8 = 0.375 s of the clip.
  step(20);
  EXPECT_EQ(animator_->current_state_name(), "Hold");
  EXPECT_EQ(shown(), "hold2");
  EXPECT_FALSE(animator_->current_state_loops());
  EXPECT_GE(animator_->normalized_time(), 1.0f);
}

TEST_F(AnimatorTest, ParametersAreDeclaredByExactNameAndMisuseIsWarned) {
  EXPECT_TRUE(animator_->has_parameter("Pose"));
  EXPECT_TRUE(animator_->has_parameter("IdleSpeed"));
  EXPECT_FALSE(animator_->has_parameter("pose")) << "names compare case-sensitively";
  ASSERT_EQ(animator_->parameters().size(), 4u);
  EXPECT_EQ(animator_->parameters()[3].kind, engine::AnimatorParameterKind::FLOAT);

  engine::LogCapture log;
  animator_->set_trigger("Missing");
  animator_->set_float("Pose", 3);      // a trigger is not a float
  animator_->set_trigger("IdleSpeed");  // nor the other way round
  // One warning for each of the three calls above. The count is taken before the get_float calls,
  // so it says nothing about whether reading an undeclared name warns.
  EXPECT_EQ(log.count(engine::LogLevel::WARNING, "not a declared"), 3);
  EXPECT_FLOAT_EQ(animator_->get_float("Missing"), 0);
  // The refused set_trigger left the float at its declared default.
  EXPECT_FLOAT_EQ(animator_->get_float("IdleSpeed"), 1);
  step(1);
  EXPECT_EQ(animator_->current_state_name(), "Idle");
}

TEST_F(AnimatorTest, ClipLengthsAndTheCurrentStatesSpeed) {
  EXPECT_FLOAT_EQ(animator_->first_clip_length(), 0.5f);
  EXPECT_FLOAT_EQ(animator_->clip_length("pose"), 0.25f);
  EXPECT_FLOAT_EQ(animator_->clip_length(2), 0.375f);
  // The controller has three clips, so index 7 is out of range and answers 0, as an unknown name
  // does.
  EXPECT_FLOAT_EQ(animator_->clip_length(7), 0);
  EXPECT_FLOAT_EQ(animator_->clip_length("nothing"), 0);
  animator_->set_float("IdleSpeed", 0.5f);
  EXPECT_FLOAT_EQ(animator_->current_state_speed(), 0.5f);
  animator_->set_float("IdleSpeed", -3);
  EXPECT_FLOAT_EQ(animator_->current_state_speed(), 0) << "a negative rate holds rather than runs backwards";
}

TEST_F(AnimatorTest, FrameEventsFireAsTheirFramesAreEnteredEvenWhenSkipped) {
  // A controller of its own, since events have to be added to its idle clip before the animator
  // gets it.
  auto c = MakeController();
  c->clips[0].events = {{0, "start", "", 0}, {2, "middle", "x", 7}};
  animator_->set_controller(c);
  std::vector<std::string> fired;
  // Added after set_controller, so entering Idle there is not recorded and the list starts empty.
  animator_->on_event.add([&](const engine::AnimationEvent& e) { fired.push_back(e.name); });

  animator_->play("Idle");  // enters frame 0 at once
  EXPECT_EQ(fired, std::vector<std::string>{"start"});
  // 0.3 s * 8 = 2.4 frames: playback jumps from frame 0 to frame 2, and the event of frame 2 fires
  // once.
  engine_.frame(0.3f);  // frames 1 and 2 both entered in one long frame
  EXPECT_EQ(fired, (std::vector<std::string>{"start", "middle"}));
  // 0.55 s in total is 4.4 frames, which is frame 0 of the second loop, so "start" fires again.
  engine_.frame(0.25f);  // frame 3, then frame 0 of the next loop
  EXPECT_EQ(fired, (std::vector<std::string>{"start", "middle", "start"}));
}

TEST_F(AnimatorTest, ShownAgainItStartsOverInTheDefaultState) {
  animator_->set_trigger("Hold");
  animator_->set_float("IdleSpeed", 3);
  step(2);
  node_->set_active(false);
  // Set while the node is inactive, so clearing the triggers only on deactivation would not be
  // enough for the check below.
  animator_->set_trigger("Pose");
  node_->set_active(true);
  // No step has run since the node became active again, so activation itself has to restore the
  // state and the sprite.
  EXPECT_EQ(animator_->current_state_name(), "Idle");
  EXPECT_EQ(shown(), "idle0");
  EXPECT_FALSE(animator_->get_trigger("Pose")) << "triggers are cleared";
  EXPECT_FLOAT_EQ(animator_->get_float("IdleSpeed"), 3) << "floats keep their values";
}

TEST_F(AnimatorTest, PlayAtTheEndShowsTheLastFrame) {
  // The second argument is a normalized start time. At 1.0 a plain 1.0 * 3 would give frame 3, one
  // past the end, so the index has to stop at 2.
  EXPECT_TRUE(animator_->play("Hold", 1.0f));
  EXPECT_EQ(shown(), "hold2");
  engine::LogCapture log;
  EXPECT_FALSE(animator_->play("Nowhere"));
  EXPECT_TRUE(log.has(engine::LogLevel::WARNING, "Nowhere"));
  // A failed play leaves the current state alone.
  EXPECT_EQ(animator_->current_state_name(), "Hold");
}

// With neither a controller nor a sprite on the node, queries give empty or zero answers and
// updates must still run.
TEST(AnimatorWithoutController, AnswersSafely) {
  engine::Engine engine;
  auto* a = engine::create_node("bare")->add_component<engine::Animator>();
  EXPECT_FALSE(a->has_parameter("Idle"));
  EXPECT_TRUE(a->parameters().empty());
  EXPECT_EQ(a->current_state_name(), "");
  EXPECT_FLOAT_EQ(a->current_state_speed(), 0);
  EXPECT_FLOAT_EQ(a->first_clip_length(), 0);
  engine.step_frames(3);
}

}  // namespace

namespace {

TEST(AnimatorTarget, ASpriteAddedAfterTheAnimatorIsDrivenToo) {
  engine::Engine engine;
  engine::Node* n = engine::create_node("late");
  auto* a = n->add_component<engine::Animator>();
  a->set_controller(MakeController());
  auto* sprite = n->add_component<engine::SpriteRenderer>();
  // Two steps are one clip frame. The sprite did not exist when set_controller ran, so the
  // animator has to find it afterwards.
  engine.step_frames(2, DT);
  EXPECT_EQ(sprite->sprite.path, "idle1");
}

}  // namespace
