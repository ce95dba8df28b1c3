/*
 * Covers small helpers of the user interface: spawning from templates, picking from and shuffling
 * lists, the look of a tab header, click sounds and the rotation shake. The tests share no
 * fixture, so those that use nodes create their own engine first and step it by hand. The sound
 * tests put a recording audio manager in the place of the real one and compare the names it was
 * asked to play, resetting the audio service before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/AudioManager2.h"
#include "audio/ButtonSound.h"
#include "core/GameConstants.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/scene_registry.h"
#include "engine/time/random.h"
#include "engine/tween/shake_tween.h"
#include "ui/CollectionUtils.h"
#include "ui/TabHeader.h"
#include "ui/UIUtils.h"
#include "ui/UiBuild.h"

namespace {

TEST(UIUtilsSpawn, AStretchedCopyFillsItsParentAndOthersKeepTheirSize) {
  engine::Engine engine;
  engine::register_template("test/stretched", [](engine::Node* parent) {
    engine::Node* n = ui_build::Stretched(parent, "Stretched");
    // Size and position are deliberately not zero: a node anchored to all sides fills its parent
    // exactly only when both are zero, so the checks below show that Spawn cleared them.
    n->rect_transform()->size_delta = {40, 30};
    n->rect_transform()->anchored_position = {5, 5};
    return n;
  });
  engine::register_template("test/strip", [](engine::Node* parent) {
    engine::Node* n = parent ? parent->create_child("Strip") : engine::create_node("Strip");
    engine::RectTransform& rt = n->make_rect_transform();
    // Both anchors lie on the top edge, so the strip stretches across but not down. Its height of
    // 60 is then a real height and not a margin, and a Spawn that zeroed it would make the strip
    // vanish.
    rt.anchor_min = {0, 1};
    rt.anchor_max = {1, 1};
    rt.size_delta = {0, 60};
    return n;
  });
  engine::register_template("test/plain", [](engine::Node* parent) {
    return parent ? parent->create_child("Plain") : engine::create_node("Plain");
  });
  engine::Node* canvas = ui_build::Canvas("Canvas");
  engine::Node* copy = UIUtils::Spawn("test/stretched", {0, 0, 0}, {1, 1, 1}, canvas, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), canvas);
  EXPECT_FLOAT_EQ(copy->rect_transform()->size_delta.x, 0);
  EXPECT_FLOAT_EQ(copy->rect_transform()->anchored_position.x, 0);
  engine::Node* strip = UIUtils::Spawn("test/strip", canvas);
  EXPECT_FLOAT_EQ(strip->rect_transform()->size_delta.y, 60);
  engine::Node* holder = engine::create_node("Holder");
  // This template makes no rect transform, so the position and the scale must arrive in the plain
  // transform.
  engine::Node* plain = UIUtils::Spawn("test/plain", {1, 2, 3}, {2, 2, 2}, holder, false);
  EXPECT_FLOAT_EQ(plain->transform().local_position().z, 3);
  EXPECT_FLOAT_EQ(plain->transform().local_scale().x, 2);
  engine::LogCapture cap;
  EXPECT_EQ(UIUtils::Spawn("test/none", canvas), nullptr);
  EXPECT_TRUE(cap.has(engine::LogLevel::ERROR, "test/none"));
}

TEST(CollectionUtilsTest, EmptinessRandomElementAndShuffle) {
  std::vector<int>* none = nullptr;
  std::vector<int> empty, one{7};
  EXPECT_TRUE(CollectionUtils::IsNullOrEmpty(none));
  EXPECT_TRUE(CollectionUtils::IsNullOrEmpty(&empty));
  EXPECT_FALSE(CollectionUtils::IsNullOrEmpty(&one));
  engine::Random random(42);
  EXPECT_EQ(CollectionUtils::RandomElement(one, &random), 7);
  // An empty list has no element to return, so the caller gets an exception and must check for
  // emptiness first.
  EXPECT_THROW(CollectionUtils::RandomElement(empty, &random), std::out_of_range);
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  CollectionUtils::Shuffle(list, &random);
  // Sorting a copy shows that no element was lost or doubled, without depending on the order that
  // the seed produces; list itself is kept for the comparison at the end.
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "the same elements";
  // The same seed gives the same order again.
  engine::Random again(42);
  // Both generators must have made the same draws before their shuffles, so the pick from the
  // one-element list is repeated here and its result ignored. Leaving it out could shift the
  // sequence and give another order.
  std::vector<int> first{1, 2, 3, 4, 5, 6, 7, 8};
  (void)CollectionUtils::RandomElement(one, &again);
  CollectionUtils::Shuffle(first, &again);
  EXPECT_EQ(first, list);
}

TEST(TabHeaderTest, TheLookFollowsTheState) {
  engine::Engine engine;
  engine::Node* canvas = ui_build::Canvas("Canvas");
  engine::Node* tab = ui_build::Stretched(canvas, "Tab");
  auto* header = tab->add_component<TabHeader>();
  // Set before the first frame, like a value that comes with a scene; the header has to apply it
  // when it starts, without a call to setActive.
  header->active = true;
  header->objActive = ui_build::Stretched(tab, "On");
  header->objInActive = ui_build::Stretched(tab, "Off");
  header->text = ui_build::Label(ui_build::Stretched(tab, "Label"), "All", 30);
  engine.step_frames(1);
  EXPECT_TRUE(header->objActive->active_self()) << "the scene's state shows from the first frame";
  EXPECT_FALSE(header->objInActive->active_self());
  EXPECT_EQ(header->text->color, GameConstants::MAIN_COLOR);
  // Later changes take effect within the call, so no frame is stepped before the checks.
  header->setActive(false);
  EXPECT_FALSE(header->objActive->active_self());
  EXPECT_TRUE(header->objInActive->active_self());
  EXPECT_EQ(header->text->color, engine::Color::white());
}

// Remembers the effects asked for instead of playing them.
class RecordingAudio : public AudioManager2 {
 public:
  std::vector<std::string> played;
  // Takes the place of the real playback, so each request is noted in order and no sound file is
  // needed. The folder is ignored because the tests compare names only.
  void PlaySFX(const std::string& name, const std::string& /*folder*/) override { played.push_back(name); }
};

TEST(ButtonControllerTest, EveryClickPlaysTheClickSoundOnceBesideTheButtonsOwnListeners) {
  engine::Engine engine;
  AudioManager2::ResetForTests();
  RecordingAudio* audio = nullptr;
  {
    engine::LogCapture quiet;  // no audio device: the music channel says it stays silent
    // Added after the reset and before any button is clicked, so that the click sounds reach this
    // recorder.
    audio = engine::create_node("Audio")->add_component<RecordingAudio>();
  }
  engine::Node* canvas = ui_build::Canvas("Canvas");
  engine::Button* button = ui_build::Button(canvas, "Play", "Play", {0.5f, 0.5f}, {0, 0}, {200, 80});
  int own = 0;
  button->on_click.add([&own] { ++own; });
  button->node()->add_component<ButtonController>();
  engine.step_frames(1);
  // A second start (the node shown again) must not hook the sound twice.
  button->node()->set_active(false);
  // Showing the node again may start its components again. With a second listener hooked up, the
  // two clicks below would be recorded as four sounds instead of two.
  button->node()->set_active(true);
  engine.step_frames(1);
  button->click();
  button->click();
  EXPECT_EQ(own, 2);
  EXPECT_EQ(audio->played, (std::vector<std::string>{"dialogueTap", "dialogueTap"}));
  // A button without the component stays silent.
  ui_build::Button(canvas, "Quiet", "Quiet", {0.5f, 0.5f}, {0, 200}, {200, 80})->click();
  EXPECT_EQ(audio->played.size(), 2u);
  // The recorder belongs to this test's engine, so the service is reset before that engine goes
  // out of scope and the next test begins.
  AudioManager2::ResetForTests();
}

TEST(ButtonControllerTest, AButtonWithItsOwnButtonSoundPlaysThatOneOnly) {
  engine::Engine engine;
  AudioManager2::ResetForTests();
  RecordingAudio* audio = nullptr;
  {
    engine::LogCapture quiet;  // no audio device: the music channel says it stays silent
    audio = engine::create_node("Audio")->add_component<RecordingAudio>();
  }
  engine::Node* canvas = ui_build::Canvas("Canvas");
  // Both orders of adding: either way one click is one sound, the button type's.
  engine::Button* ok = ui_build::Button(canvas, "OK", "OK", {0.5f, 0.5f}, {0, 0}, {200, 80});
  ok->node()->add_component<ButtonController>();
  ok->node()->add_component<ButtonSound>(ButtonType::se_bt_ok);
  engine::Button* cancel = ui_build::Button(canvas, "Cancel", "Cancel", {0.5f, 0.5f}, {0, 200}, {200, 80});
  cancel->node()->add_component<ButtonSound>(ButtonType::se_bt_cancel);
  cancel->node()->add_component<ButtonController>();
  // Both components are in place on each button before this first frame, so the choice between the
  // two sounds cannot depend on which was added first. A "dialogueTap" in the list would mean that
  // the general click sound was played as well.
  engine.step_frames(1);
  ok->click();
  cancel->click();
  EXPECT_EQ(audio->played, (std::vector<std::string>{"se_bt_ok", "se_bt_cancel"}));
  AudioManager2::ResetForTests();
}

TEST(ShakeRotation, SwingsAroundItsStartAndEndsThere) {
  engine::Engine engine;
  engine::Node* n = engine::create_node("Shaken");
  // A start angle other than zero tells a swing around the node's own rotation from one around
  // zero, and a return to 15 from a plain reset.
  n->transform().set_local_rotation(15);
  engine::tween_shake_rotation(n, 1.0f, 10, 10, 45);
  // Both extremes begin at the start angle and are widened after each frame, so they hold the full
  // range seen during the shake.
  float lowest = 15, highest = 15;
  for (int i = 0; i < 70; ++i) {
    engine.step_frames(1);
    lowest = std::min(lowest, n->transform().local_rotation());
    highest = std::max(highest, n->transform().local_rotation());
  }
  // With a strength of 10 around 15 the angle must stay between 5 and 25, apart from a small
  // rounding margin. It must also pass 20 and 10, so a shake that barely moves or swings to one
  // side only fails.
  EXPECT_GT(highest, 20.0f);
  EXPECT_LT(lowest, 10.0f);
  EXPECT_LE(highest, 25.0f + 1e-3f);
  EXPECT_GE(lowest, 5.0f - 1e-3f);
  // The loop has to outlast the shake, because the exact start angle is expected only once it has
  // ended.
  EXPECT_FLOAT_EQ(n->transform().local_rotation(), 15);
}

}  // namespace
