// A round started from one seed plays the same way every time: what is drawn at random (the
// boxes of a song without a note file, the miss sounds, the touch sparks) comes from the
// engine's one random source, and the audio arrives on the same frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "core/Song.h"
#include "engine/core/engine.h"
#include "engine/time/random.h"
#include "gameplay/BoxBase.h"
#include "gameplay/ObjectPool.h"
#include "gameplay/RoundAutoplay.h"
#include "tests/gameplay/RoundWorld.h"

using roundtest::RoundWorld;

namespace {

constexpr float PLAY_SECONDS = 20;

struct SpawnedBox {
  int id = 0;
  int lane = 0;
  float sizeY = 0;
  int num = 0;
  bool operator==(const SpawnedBox&) const = default;
};

struct RoundRun {
  int64_t startFrame = -1;        ///< the frame on which the round started its count-in
  std::vector<SpawnedBox> boxes;  ///< in spawn order
  std::array<int, 4> judgements{};
  int misses = 0;
  int score = 0;
  int nextDraw = 0;  ///< the source's next number after the run: as many draws made
  bool operator==(const RoundRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RoundRun& run) {
  out << "start frame " << run.startFrame << ", " << run.boxes.size() << " boxes, judgements";
  for (int count : run.judgements) out << " " << count;
  out << ", misses " << run.misses << ", score " << run.score << ", next draw " << run.nextDraw;
  return out;
}

// Plays PLAY_SECONDS of a song without a note file (its boxes are drawn at random), with the
// autoplay `offsetMs` late, from `seed`.
RoundRun Play(uint64_t seed, float offsetMs) {
  RoundWorld world;
  world.engine.random().set_seed(seed);
  auto generated = std::make_shared<Song>(*BuiltInSongData()->listSong.front());
  generated->hasSongData = false;
  auto songs = std::make_shared<SongData>();
  songs->listSong.push_back(generated);
  world.Flow()->songData = songs;
  RoundAutoplay autoplay(world.engine, offsetMs);
  GameController* round = world.StartRound(generated->id);
  RoundRun run;
  if (!round || !world.WaitForStart()) {
    ADD_FAILURE() << "the round did not start";
    return run;
  }
  run.startFrame = world.engine.clock().frame_count();
  world.RunUntil(
      [&] {
        for (ObjectPool* pool : {&round->boxSquarePool, &round->boxSquareLongPool})
          pool->ForEachUsed([&](engine::Node* n) {
            const BoxBase* box = n->get_component<BoxBase>();
            if (run.boxes.empty() || box->boxID > run.boxes.back().id)
              run.boxes.push_back({box->boxID, box->lane, box->sizeY, box->num});
          });
        return false;
      },
      PLAY_SECONDS);
  run.judgements = round->numbers.judgeCounts;
  run.misses = round->numbers.missCount;
  run.score = round->numbers.score;
  run.nextDraw = world.engine.random().int_in_range(0, 1 << 30);
  return run;
}

TEST(RoundReplay, OneSeedPlaysTheSameRoundTwice) {
  // Late enough to cost PERFECTs, so the judging and the miss sounds are part of the run.
  const RoundRun first = Play(7, 180);
  const RoundRun second = Play(7, 180);
  ASSERT_GT(first.boxes.size(), 10u) << first;
  EXPECT_GT(first.judgements[1] + first.judgements[2] + first.judgements[3] + first.misses, 0) << first;
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.boxes, second.boxes);
}

TEST(RoundReplay, AnotherSeedDrawsOtherBoxes) {
  const RoundRun seven = Play(7, 0);
  const RoundRun eight = Play(8, 0);
  ASSERT_GT(seven.boxes.size(), 10u) << seven;
  ASSERT_GT(eight.boxes.size(), 10u) << eight;
  EXPECT_NE(seven.boxes, eight.boxes) << "the boxes of a generated song come from the seed";
}

}  // namespace
