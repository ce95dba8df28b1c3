// Clips: decoding WAV and MP3, the asynchronous load and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"
#include "support/temp_data_folder.h"
#include "support/wav_file.h"

using engine::AudioBackend;
using engine::AudioClipPtr;
using engine::AudioDevice;
using engine::ClipRequestPtr;
using engine::Engine;
using engine::LogCapture;
using engine::LogLevel;

namespace {

const std::string ASSETS = TAPFALL_ASSETS_DIR;

// Creates the parent folders first, because ofstream does not. Binary mode keeps the bytes
// unchanged, and an empty vector still leaves an empty file behind, which the failure test uses.
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 16-bit mono PCM WAV of a square wave: a rate other than the mixer's, so decoding converts.
std::vector<std::uint8_t> square_wav(int rate, int frames) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
  // The sign flips every 50 frames: frames 0 to 49 are -8000, 50 to 99 are 8000, and so on.
  for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = (i / 50) % 2 ? 8000 : -8000;
  const std::string bytes = testsupport::wav_bytes(samples, rate);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Member order matters: the device takes the engine's address, so the engine is built before it
// and destroyed after it. The folder comes first and so outlives both.
struct ClipTest : ::testing::Test {
  // Steps frames until the request is done; the worker decodes in real time.
  bool wait_done(const ClipRequestPtr& request) {
    // Gives up after 3000 rounds, at least 6 s of sleeping. The sleep gives the worker time, and
    // the frames let a finished load be delivered. A request that is already done returns without
    // running any frame.
    for (int i = 0; i < 3000 && !request->done; ++i) {
      eng.frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request->done;
  }

  testsupport::TempFolder folder{"audio"};
  const std::string dir = folder.path();
  Engine eng;
  AudioDevice device{AudioBackend::NULL_DEVICE, &eng};
};

TEST_F(ClipTest, ADecodedWavHasItsDurationInTheMixersFormat) {
  const std::string path = dir + "/square.wav";
  const auto bytes = square_wav(22050, 16537);  // 0.75 s less a frame at 22050 Hz
  write_file(path, bytes);
  AudioClipPtr clip = engine::load_clip(path);
  ASSERT_NE(clip, nullptr);
  // The same bytes loaded from a file and from memory must decode to the same number of frames.
  AudioClipPtr from_memory = engine::load_clip_bytes(bytes, "square");
  ASSERT_NE(from_memory, nullptr);
  EXPECT_EQ(from_memory->frame_count(), clip->frame_count());
  // Converting the rate can round the length, so two mixer frames of difference are allowed.
  EXPECT_NEAR(clip->length_precise(), 16537.0 / 22050.0, 2.0 / engine::AUDIO_SAMPLE_RATE);
  // Mono comes out on both channels.
  const auto& s = clip->samples();
  // Samples are interleaved: frame 1000 has its left value at 2000 and its right value at 2001.
  EXPECT_FLOAT_EQ(s[2 * 1000], s[2 * 1000 + 1]);
  // The wave's level is 8000 / 32768, about 0.244. The absolute value is taken because the frame
  // may fall in either half of the wave, and the tolerance leaves room for the rate conversion.
  EXPECT_NEAR(std::abs(s[2 * 1000]), 8000.0f / 32768.0f, 0.02f);
}

TEST_F(ClipTest, EverySongDecodesToItsCatalogueLengthWithTracksOfEqualLength) {
  struct Song {
    const char* id;
    bool vocal;
    double seconds;
  } songs[] = {{"tutorial", false, 32},      {"sunrise_drive", true, 48}, {"paper_lanterns", true, 52},
               {"neon_tide", true, 56},      {"harbor_lights", true, 50}, {"clockwork_heart", false, 54},
               {"midnight_market", true, 60}};
  for (const auto& song : songs) {
    SCOPED_TRACE(song.id);
    const std::string base = ASSETS + "/MusicData/" + song.id;
    // A song with vocals is split in two files, such as sunrise_drive_Backing.mp3 and
    // sunrise_drive_Vocals.mp3; one without is a single file, such as tutorial.mp3.
    AudioClipPtr music = engine::load_clip(base + (song.vocal ? "_Backing.mp3" : ".mp3"));
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->length_precise(), song.seconds, 0.001);
    if (song.vocal) {
      AudioClipPtr vocals = engine::load_clip(base + "_Vocals.mp3");
      ASSERT_NE(vocals, nullptr);
      // Compared in frames, which is stricter than the millisecond allowed above: the two tracks
      // play side by side and must end together.
      EXPECT_EQ(vocals->frame_count(), music->frame_count());
    }
  }
}

TEST_F(ClipTest, AnAsyncLoadDeliversItsClipOnALaterFrame) {
  int calls = 0;
  ClipRequestPtr seen;
  ClipRequestPtr request = engine::load_clip_async(ASSETS + "/Audio/menuTheme.mp3", [&](const ClipRequestPtr& r) {
    ++calls;
    seen = r;
  });
  EXPECT_FALSE(request->done);
  ASSERT_TRUE(wait_done(request));
  EXPECT_FALSE(request->failed);
  ASSERT_NE(request->clip, nullptr);
  EXPECT_NEAR(request->clip->length_precise(), 19.2, 0.005);
  EXPECT_EQ(calls, 1);
  // The callback gets the very request that the call returned, not a second one.
  EXPECT_EQ(seen, request);
}

TEST_F(ClipTest, MissingAndCorruptFilesGiveALoggedErrorAndAFailedLoad) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool exists;
  };
  auto truncated = square_wav(22050, 1000);
  truncated.resize(30);  // cut inside the format block
  std::vector<std::uint8_t> noise(3000);
  // A fixed pattern, so each run sees the same bytes: 13, 151, 38 and so on. The remainder stays
  // below 251, so no byte is 0xFF, which every MP3 frame header starts with.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>((i * 7919 + 13) % 251);
  const Case cases[] = {
      {"missing.mp3", {}, false},
      {"empty.mp3", {}, true},
      {"noise.mp3", noise, true},
      {"truncated.wav", truncated, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    if (c.exists) write_file(path, c.bytes);

    LogCapture log;
    EXPECT_EQ(engine::load_clip(path), nullptr);
    EXPECT_EQ(log.count(LogLevel::ERROR, path), 1);

    // Drops the error of the synchronous load, so the count at the end covers the asynchronous one
    // alone.
    log.clear();
    int calls = 0;
    ClipRequestPtr request = engine::load_clip_async(path, [&](const ClipRequestPtr&) { ++calls; });
    // A missing file is known at once; an undecodable one only once the worker has tried.
    EXPECT_EQ(request->done, !c.exists);
    // Even when the failure is known at once, the callback does not run inside load_clip_async.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(wait_done(request));
    // For the missing file wait_done returned without a frame, so this one delivers the callback.
    // For the others it shows that the callback is not called a second time.
    eng.frame(1.0f / 60.0f);
    EXPECT_TRUE(request->failed);
    EXPECT_EQ(request->clip, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.count(LogLevel::ERROR, path), 1);
  }
}

// Uses no fixture, so no device is open. The sound itself is one that loads in the test below, so
// the device is the reason for the failure.
TEST(ClipWithoutDeviceTest, LoadingNeedsAnOpenDevice) {
  LogCapture log;
  EXPECT_EQ(engine::load_clip(ASSETS + "/Audio/se_bt.wav"), nullptr);
  EXPECT_TRUE(log.has(LogLevel::ERROR, "no audio device is open"));
}

TEST_F(ClipTest, EveryNamedSoundHasAClipOfOursAndClipAssetsAreCached) {
  // The file settings are shared by the whole program. They are put back at the end, since the
  // replacement points into this test's temporary folder.
  const engine::Files saved = engine::files();
  engine::files() = engine::Files(dir + "/data", ASSETS);
  const char* names[] = {"menuTheme", "loseTheme", "typeBlip", "menuConfirm", "dialogueTap", "loseConfirm",
                         "missTap1",  "missTap2",  "missTap3", "count1",      "count2",      "count3",
                         "count4",    "count5",    "se_bt",    "se_bt_ok",    "se_bt_cancel"};
  LogCapture log;
  for (const char* name : names) {
    // Asset names carry no extension, and the lookup finds the file for them.
    AudioClipPtr clip = engine::load_clip_asset(std::string("Audio/") + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length(), 0.02f) << name;
    EXPECT_EQ(engine::load_clip_asset(std::string("Audio/") + name), clip) << name;  // from the cache
  }
  EXPECT_EQ(engine::load_clip_asset("Audio/noSuchSound"), nullptr);
  // Unlike load_clip, which logs an error for a missing file, load_clip_asset answers null
  // quietly.
  EXPECT_TRUE(log.entries().empty());  // an absent name is an ordinary answer
  engine::files() = saved;
}

}  // namespace
