/*
 * Checks the guard that blocks taps by switching the event system off. A keyless guard runs out by
 * itself after a short unscaled time, while a keyed one stays until each of its keys has been
 * cleared. The tests raise and clear guards directly on the shared manager, which the base fixture
 * resets for each test, and read the result from IsGuarded, the key list, the captured log and, in
 * the last test, a real button.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"

namespace {

using ui_world::FRAME;

class TouchGuardTest : public ui_world::UiWorld {
 protected:
  TouchGuardTest() : guard(TouchGuardManager::Instance()) {}
  TouchGuardManager* guard;
  engine::LogCapture cap;
};

TEST_F(TouchGuardTest, AKeylessGuardLowersItselfJustAfterAFifthOfASecond) {
  guard->Guard("");
  EXPECT_TRUE(guard->IsGuarded());
  EXPECT_FALSE(engine::EventSystem::current()->enabled()) << "taps are blocked";
  // Frames of 0.05 s: 0.2 s exactly does not clear, the next frame does.
  engine_.step_frames(4, 0.05f);
  EXPECT_TRUE(guard->IsGuarded());
  engine_.step_frames(1, 0.05f);
  EXPECT_FALSE(guard->IsGuarded());
  EXPECT_TRUE(engine::EventSystem::current()->enabled());
  EXPECT_TRUE(cap.has(engine::LogLevel::WARNING, "# AUTO TOUCH GUARD CLEAR!!"));
  EXPECT_TRUE(cap.has(engine::LogLevel::WARNING, "- TOUCH GUARD IS CLEARED"));
}

TEST_F(TouchGuardTest, TheGuardLowersAtTimeScaleZeroToo) {
  engine_.clock().set_time_scale(0);
  guard->Guard("");
  engine_.step_frames(20, 0.05f);
  EXPECT_FALSE(guard->IsGuarded());
}

TEST_F(TouchGuardTest, KeysHoldTheGuardUntilEachIsCleared) {
  guard->Guard("a");
  guard->Guard("b");
  guard->Guard("a");
  // Keys are held once each: the second "a" adds nothing, so a single Clear("a") is enough to
  // remove it and only "b" is left holding the guard.
  EXPECT_EQ(guard->GuardKeys().size(), 2u);
  guard->Clear("a");
  EXPECT_TRUE(guard->IsGuarded());
  // Drops what has been logged so far, so the check below sees only what clearing the unknown key
  // writes.
  cap.clear();
  guard->Clear("x");
  EXPECT_TRUE(guard->IsGuarded()) << "an unknown key changes nothing";
  EXPECT_FALSE(cap.has(engine::LogLevel::WARNING, "CLEARED"));
  // Five times the 0.2 s after which a keyless guard would lower itself.
  seconds(1.0f);
  EXPECT_TRUE(guard->IsGuarded()) << "a keyed guard never lowers itself";
  guard->Clear("b");
  EXPECT_FALSE(guard->IsGuarded());
  EXPECT_TRUE(cap.has(engine::LogLevel::WARNING, "- TOUCH GUARD IS CLEARED with Key: b"));
}

TEST_F(TouchGuardTest, KeysAreLoggedInLowerCaseButComparedAsGiven) {
  guard->Guard("Loading");
  EXPECT_TRUE(cap.has(engine::LogLevel::WARNING, "TOUCH GUARDING WITH KEY. key = loading"));
  guard->Clear("loading");
  EXPECT_TRUE(guard->IsGuarded());
  guard->Clear("Loading");
  EXPECT_FALSE(guard->IsGuarded());
}

TEST_F(TouchGuardTest, PauseStopsGuardingButNotClearing) {
  guard->Guard("a");
  guard->Pause();
  guard->Guard("b");
  // The request for "b" made during the pause is dropped, not put off: clearing "a" alone lowers
  // the guard.
  EXPECT_EQ(guard->GuardKeys().size(), 1u);
  guard->Clear("a");
  EXPECT_FALSE(guard->IsGuarded());
  guard->Guard("");
  EXPECT_FALSE(guard->IsGuarded());
  guard->Resume();
  guard->Guard("");
  EXPECT_TRUE(guard->IsGuarded());
}

TEST_F(TouchGuardTest, ATapDuringTheGuardIsIgnored) {
  int clicks = 0;
  engine::Button* b = ui_build::Button(canvas, "B", "B", {0.5f, 0.5f}, {0, 0}, {200, 100});
  b->on_click.add([&clicks] { ++clicks; });
  // Gives the new button a frame in the scene before a touch is aimed at it.
  step();
  const engine::Vec2 centre = engine::Screen::size() * 0.5f;
  guard->Guard("");
  engine::Input::current()->feed_touch(0, engine::TouchPhase::BEGAN, centre);
  engine::Input::current()->feed_touch(0, engine::TouchPhase::ENDED, centre);
  step(3);
  EXPECT_EQ(clicks, 0);
  // 18 frames take the guard past its 0.2 s. The same tap then counts once, so the total of 1 also
  // shows that the blocked tap was not saved up and delivered later.
  seconds(0.3f);
  engine::Input::current()->feed_touch(0, engine::TouchPhase::BEGAN, centre);
  engine::Input::current()->feed_touch(0, engine::TouchPhase::ENDED, centre);
  step(3);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
