/*
 * Plays ImageAnimate over short lists of named pictures and watches which one is shown. Make
 * builds a node with a sprite and four frames, and Run steps the engine while noting each change
 * and its time. Tests then compare those changes with the expected order and timing, for one-shot
 * and looping play, stopping, long frames and unusable settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/ImageAnimate.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"

namespace {

engine::Sprite Pic(std::string path) {
  engine::Sprite s;
  s.path = std::move(path);
  return s;
}

constexpr float DT = 1.0f / 60;

class ImageAnimateTest : public ::testing::Test {
 protected:
  // Also sets sprite_, which Run reads, so a test has to call Make before Run.
  ImageAnimate* Make(bool loop, bool autoPlay = true) {
    engine::Node* n = engine::create_node("flash");
    sprite_ = n->add_component<engine::SpriteRenderer>();
    auto* a = n->add_component<ImageAnimate>();
    for (int i = 0; i < 4; ++i) a->spriteList.push_back(Pic("f" + std::to_string(i)));
    a->timeChange = 0.1f;
    a->isLoop = loop;
    a->autoPlay = autoPlay;
    return a;
  }

  struct Change {
    float time;
    std::string frame;
  };
  // Steps `seconds` in frames of DT and notes each change of the shown picture, timed from the start.
  std::vector<Change> Run(float seconds) {
    std::vector<Change> out;
    // Taken at the start of each call, so a second Run reports just the changes made during its
    // own time, with times counted from zero again.
    std::string last = sprite_->sprite.path;
    const int frames = static_cast<int>(std::lround(seconds / DT));
    for (int i = 1; i <= frames; ++i) {
      engine_.frame(DT);
      if (sprite_->sprite.path != last) out.push_back({i * DT, last = sprite_->sprite.path});
    }
    return out;
  }

  // Created with the fixture, before a test body makes its first node.
  engine::Engine engine_;
  engine::SpriteRenderer* sprite_ = nullptr;
};

TEST_F(ImageAnimateTest, OneShotShowsEachFrameOnceThenStops) {
  ImageAnimate* a = Make(false);
  const auto changes = Run(1.0f);
  // The first frame counts as a change too, because the sprite does not begin with "f0": it
  // appears after one full interval, at 0.1 s.
  ASSERT_EQ(changes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(changes[i].frame, "f" + std::to_string(i));
    // Steps fall on whole engine frames, so up to 2.5 of them, about 0.042 s, are allowed.
    EXPECT_NEAR(changes[i].time, 0.1f * (i + 1), 2.5f * DT) << "frame " << i;
  }
  EXPECT_FALSE(a->isPlaying);
}

TEST_F(ImageAnimateTest, LoopStartsAgainAtTheFirstFrame) {
  Make(true);
  const auto changes = Run(0.55f);
  // Steps at 0.1 to 0.5 s show f0, f1, f2, f3 and f0 again. Ending at 0.55 s keeps clear of the
  // sixth.
  ASSERT_EQ(changes.size(), 5u);
  EXPECT_EQ(changes[4].frame, "f0");
  EXPECT_NEAR(changes[4].time, 0.5f, 2.5f * DT);
}

TEST_F(ImageAnimateTest, StopShowsTheLastFrameAndFreezes) {
  ImageAnimate* a = Make(true);
  Run(0.15f);
  EXPECT_EQ(sprite_->sprite.path, "f0");
  a->Stop();
  EXPECT_EQ(sprite_->sprite.path, "f3");
  EXPECT_TRUE(Run(1.0f).empty());
  a->Play();  // and plays again from the start
  const auto changes = Run(0.15f);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].frame, "f0");
}

TEST_F(ImageAnimateTest, ALongFrameAdvancesOneFrameAndCarriesTheRest) {
  Make(false);
  engine_.frame(DT);    // start
  // With 0.1 s per picture this is enough for three steps, but just one is taken and about 0.2 s
  // is carried over, which the two tiny frames below use up.
  engine_.frame(0.3f);  // three frames' worth of time
  EXPECT_EQ(sprite_->sprite.path, "f0");
  engine_.frame(0.001f);  // the carried time shows the next ones, one per engine frame
  EXPECT_EQ(sprite_->sprite.path, "f1");
  engine_.frame(0.001f);
  EXPECT_EQ(sprite_->sprite.path, "f2");
}

TEST_F(ImageAnimateTest, WithoutAutoPlayNothingMovesUntilPlay) {
  ImageAnimate* a = Make(false, false);
  EXPECT_TRUE(Run(0.5f).empty());
  a->Play();
  EXPECT_EQ(Run(0.5f).size(), 4u);
}

TEST_F(ImageAnimateTest, DrivesAUserInterfaceImageToo) {
  engine::Node* n = engine::create_node("ui");
  n->make_rect_transform();
  auto* image = n->add_component<engine::Image>();
  auto* a = n->add_component<ImageAnimate>();
  a->spriteList = {Pic("a"), Pic("b")};
  a->timeChange = 0.05f;
  a->isLoop = false;
  // Half a second is ample for two pictures at 0.05 s each, so the one-shot has ended on "b" and
  // Stop has nothing to change.
  engine_.step_frames(30, DT);
  EXPECT_EQ(image->sprite.path, "b");
  a->Stop();
  EXPECT_EQ(image->sprite.path, "b");
}

TEST_F(ImageAnimateTest, EmptyListsAndBadTimesAreHarmless) {
  ImageAnimate* a = Make(true);
  // An interval of zero must show no picture at all, rather than step on each frame.
  a->timeChange = 0;
  EXPECT_TRUE(Run(0.5f).empty());
  a->spriteList.clear();
  a->timeChange = 0.1f;
  a->Stop();
  a->Play();
  EXPECT_TRUE(Run(0.5f).empty());
}

}  // namespace
