// Song files in the data folder that cannot be played, where the game ships its own copy: the
// round must start on the shipped copy and the damaged one must not be met again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/log/log.h"
#include "tests/gameplay/RoundWorld.h"

using roundtest::RoundWorld;

namespace {

// Bytes that look like nothing in particular, the same in every run.
std::string Noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 0x2545F491u;
  for (char& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<char>(state >> 24);
  }
  return bytes;
}

TEST(DamagedSongFiles, ADamagedDataFolderTrackGoesAsideAndTheShippedOnePlays) {
  RoundWorld world;
  world.Write("MusicData/tutorial.mp3", Noise(150));
  engine::LogCapture logs;
  ASSERT_NE(world.StartRound("tutorial"), nullptr);
  EXPECT_TRUE(world.WaitForStart()) << "the round of the tutorial did not start";
  EXPECT_TRUE(world.RunUntilPlaying());
  EXPECT_FALSE(world.Round()->LoadFailed());
  // Moved aside, so the next launch does not meet it again.
  EXPECT_FALSE(std::filesystem::exists(world.data + "/MusicData/tutorial.mp3"));
  EXPECT_TRUE(std::filesystem::exists(world.data + "/MusicData/tutorial.mp3.broken"));
  EXPECT_TRUE(logs.has(engine::LogLevel::ERROR, "MusicData/tutorial.mp3 cannot be played"));
}

}  // namespace
