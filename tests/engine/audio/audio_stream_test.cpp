// Streamed songs: seeks and positions are sample-exact, and a seek reads the very samples the
// continuous decode reads there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "support/repeated_mp3.h"
#include "support/temp_data_folder.h"

namespace {

const std::string ASSETS = TAPFALL_ASSETS_DIR;
const std::string SONG = ASSETS + "/MusicData/sunrise_drive_Backing.mp3";

// Mixes `frames` frames of whatever plays, once the worker has filled both sources' rings that
// far. The limit only keeps a broken worker from hanging the run.
std::vector<float> mix_after_fill(engine::AudioDevice& device, int frames, const engine::AudioSource& a,
                                  const engine::AudioSource& b) {
  for (int waited = 0; waited < 20000; ++waited) {
    if (a.buffered_frames() >= frames && b.buffered_frames() >= frames) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(a.buffered_frames(), frames) << "the streaming worker never filled the ring";
  std::vector<float> out(static_cast<size_t>(frames) * engine::AUDIO_CHANNELS);
  device.mix(out.data(), frames);
  return out;
}

TEST(AudioStream, ASongIsStreamedAndASeekReadsWhatTheContinuousDecodeReadsThere) {
  engine::Engine eng;
  engine::AudioDevice device(engine::AudioBackend::NULL_DEVICE, &eng);
  engine::AudioClipPtr clip = engine::load_clip(SONG);
  ASSERT_NE(clip, nullptr);
  ASSERT_TRUE(clip->is_streamed());
  EXPECT_TRUE(clip->samples().empty()) << "a streamed clip holds no decoded audio";
  EXPECT_NEAR(clip->length_precise(), 48, 0.001);

  auto* a = engine::create_node("a")->add_component<engine::AudioSource>();
  auto* b = engine::create_node("b")->add_component<engine::AudioSource>();
  a->set_clip(clip);
  b->set_clip(clip);
  {
    engine::AudioLock together;
    a->play();
    b->play();
  }
  // Both played from the start through 10 s, a frame at a time, as a round does.
  for (int i = 0; i < 600; ++i) {
    eng.frame(1.0f / 60.0f);
    if (i % 30 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_DOUBLE_EQ(a->time_precise(), b->time_precise()) << "two tracks started together stay together";
  const double at = a->time_precise();
  // b jumps away and back to the same sample: its ring restarts there.
  b->set_time(30.0);
  EXPECT_DOUBLE_EQ(b->time_precise(), 30.0);
  b->set_time(at);
  EXPECT_DOUBLE_EQ(b->time_precise(), at) << "a seek lands on the exact sample";

  a->set_volume(1);
  b->set_volume(0);
  const std::vector<float> continuous = mix_after_fill(device, 2048, *a, *b);
  a->set_time(at);  // the mix moved both on; bring both back to `at`
  b->set_time(at);
  a->set_volume(0);
  b->set_volume(1);
  const std::vector<float> seeked = mix_after_fill(device, 2048, *a, *b);
  float loudest = 0;
  for (float s : continuous) loudest = std::max(loudest, std::abs(s));
  ASSERT_GT(loudest, 0.01f) << "the ring was filled and the song is not silent there";
  // The decoder primes a few frames before the seek point, so values may differ in the last bits;
  // one sample off would differ by far more than this.
  for (size_t i = 0; i < continuous.size(); ++i) ASSERT_NEAR(seeked[i], continuous[i], 1e-5) << "sample " << i;
}

// A file too large to decode whole is refused before any decoding, with the reason logged.
TEST(AudioStream, AWholeDecodePastTheSizeCapIsRefusedWithoutReadingIt) {
  engine::Engine eng;
  engine::AudioDevice device(engine::AudioBackend::NULL_DEVICE, &eng);
  const testsupport::TempFolder folder("huge-clip");
  const std::filesystem::path path = folder / "huge.wav";
  {
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
  }
  std::filesystem::resize_file(path, static_cast<uintmax_t>(engine::MAX_WHOLE_DECODE_BYTES) + 1);  // sparse
  engine::LogCapture log;
  EXPECT_EQ(engine::load_clip(path.string()), nullptr);
  EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "decoded whole"));
}

// The length cap is judged from the open-time scan alone, so a file past it is refused before a
// sample is decoded, and one just under it is a streamed track like any song. The files are made
// of lame's smallest frames (8 kb/s at 8 kHz: 72 bytes for each 72 ms), so three hours are 11 MB.
TEST(AudioStream, ATrackIsRefusedFromItsScanOnlyWhenItLastsLongerThanTheCap) {
  if (!repeated_mp3::have_tool("lame")) GTEST_SKIP() << "lame is needed to make the three-hour tracks";
  const testsupport::TempFolder folder("long-track");
  const std::string piece = folder / "piece.mp3", track = folder / "track.mp3";
  const std::string encode = "lame --quiet -b 8 --resample 8 -m m '" + ASSETS + "/Audio/count1.wav' '" + piece + "'";
  ASSERT_EQ(std::system(encode.c_str()), 0) << encode;
  const repeated_mp3::Frames frames = repeated_mp3::audio_frames(piece);
  ASSERT_GT(frames.count, 0) << "lame wrote no frames we can repeat";

  engine::Engine eng;
  engine::AudioDevice device(engine::AudioBackend::NULL_DEVICE, &eng);
  struct Case {
    double seconds;  // at least this long
    bool refused;
  };
  for (const Case c : {Case{engine::MAX_TRACK_SECONDS - 60, false}, Case{engine::MAX_TRACK_SECONDS + 60, true}}) {
    SCOPED_TRACE(c.seconds);
    ASSERT_GT(repeated_mp3::write_repeated(frames, track, c.seconds), 0);
    engine::LogCapture log;
    const engine::AudioClipPtr clip = engine::load_clip(track);
    if (c.refused) {
      EXPECT_EQ(clip, nullptr);
      EXPECT_TRUE(log.has(engine::LogLevel::ERROR, "cannot load clip [" + track +
                                                       "]: it lasts 181.0 min, longer than the 180.0 min a "
                                                       "track may last"));
    } else {
      ASSERT_NE(clip, nullptr);
      EXPECT_TRUE(clip->is_streamed());
      EXPECT_NEAR(clip->length_precise(), c.seconds, 0.1);
      EXPECT_EQ(log.count_level(engine::LogLevel::ERROR), 0);
    }
  }
}

}  // namespace
