#include "engine/core/background_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/engine.h"

namespace {

// Frames until done holds, for at most 10 s of real time.
bool frames_until(engine::Engine& engine, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(BackgroundWorkerTest, WorkRunsAwayFromTheMainThreadAndItsResultsLandOnItInOrder) {
  engine::Engine engine;
  const std::thread::id main = std::this_thread::get_id();
  std::vector<int> landed;
  std::atomic<bool> off_main{true};
  for (int i = 0; i < 3; ++i)
    engine.background().run([&, i]() -> std::function<void()> {
      if (std::this_thread::get_id() == main) off_main = false;
      return [&landed, &main, i] {
        EXPECT_EQ(std::this_thread::get_id(), main);
        landed.push_back(i);
      };
    });
  // Nothing lands inside the call that handed the work out.
  EXPECT_TRUE(landed.empty());
  ASSERT_TRUE(frames_until(engine, [&] { return landed.size() == 3; }));
  EXPECT_EQ(landed, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(off_main);
}

// A headless run paces its frames by this: busy from the hand-out until the result is queued for
// the main thread, whether the piece is waiting, running, or past its end but not yet posted.
TEST(BackgroundWorkerTest, IsBusyFromTheHandOutUntilTheLastResultIsQueued) {
  engine::Engine engine;
  EXPECT_FALSE(engine.background_busy()) << "no worker made yet";
  std::atomic<bool> release{false};
  std::atomic<bool> started{false};
  bool landed = false;
  engine.background().run([&]() -> std::function<void()> {
    started = true;
    while (!release) std::this_thread::yield();
    return [&landed] { landed = true; };
  });
  engine.background().run([]() -> std::function<void()> { return nullptr; });
  EXPECT_TRUE(engine.background_busy());
  while (!started) std::this_thread::yield();
  EXPECT_TRUE(engine.background_busy()) << "the first piece runs, the second waits";
  engine.step_frames(3);
  EXPECT_TRUE(engine.background_busy());
  EXPECT_FALSE(landed);
  release = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (engine.background_busy() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_FALSE(engine.background_busy());
  // Idle now, and the result is already queued: the next frame hands it over.
  EXPECT_FALSE(landed);
  engine.frame(1.0f / 60.0f);
  EXPECT_TRUE(landed);
}

TEST(BackgroundWorkerTest, AnEngineThatGoesWaitsForTheRunningPieceAndHandsNothingOver) {
  std::atomic<bool> started{false};
  std::atomic<bool> release{false};
  std::atomic<int> ran{0};
  bool landed = false;
  std::thread releaser;
  {
    engine::Engine engine;
    engine.background().run([&]() -> std::function<void()> {
      started = true;
      while (!release) std::this_thread::yield();
      ++ran;
      return [&landed] { landed = true; };
    });
    // Queued behind the running one: dropped when the engine goes.
    engine.background().run([&]() -> std::function<void()> {
      ++ran;
      return nullptr;
    });
    while (!started) std::this_thread::yield();
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      release = true;
    });
  }
  releaser.join();
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(landed);
}

}  // namespace
