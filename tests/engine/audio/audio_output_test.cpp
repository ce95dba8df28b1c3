// The SDL output: our callback mixes the real device's buffers. SDL's disk driver writing to
// /dev/null with no delay pulls buffers as fast as we can mix them, so half a minute of
// playback takes well under a second of test time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/scene/node.h"

using engine::AudioBackend;
using engine::AudioClipPtr;
using engine::AudioDevice;
using engine::AudioLock;
using engine::AudioSource;
using engine::Engine;

namespace {

const std::string ASSETS = TAPFALL_ASSETS_DIR;

struct SdlOutputTest : ::testing::Test {
  void SetUp() override {
    // SDL reads these when the audio subsystem starts, which each device does on opening.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }

  // Lets the device play until its clock reaches `seconds` (bounded in real time).
  static bool play_until(const AudioDevice& device, double seconds) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (device.time() < seconds) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST_F(SdlOutputTest, ASongsTwoTracksStartedTogetherStayWithinAMillisecondAfterThirtySeconds) {
  Engine eng;
  AudioDevice device(AudioBackend::SDL, &eng);
  ASSERT_EQ(device.backend(), AudioBackend::SDL);
  AudioClipPtr backing = engine::load_clip(ASSETS + "/MusicData/sunrise_drive_Backing.mp3");
  AudioClipPtr vocals = engine::load_clip(ASSETS + "/MusicData/sunrise_drive_Vocals.mp3");
  ASSERT_NE(backing, nullptr);
  ASSERT_NE(vocals, nullptr);
  AudioSource* music = engine::create_node("music")->add_component<AudioSource>();
  AudioSource* voice = engine::create_node("voice")->add_component<AudioSource>();
  music->set_clip(backing);
  voice->set_clip(vocals);

  double started = 0;
  {
    AudioLock together;
    music->play();
    voice->play();
    started = device.time();
  }
  ASSERT_TRUE(play_until(device, started + 30.5));
  double music_time = 0, voice_time = 0, now = 0;
  {
    AudioLock together;
    music_time = music->time_precise();
    voice_time = voice->time_precise();
    now = device.time();
  }
  EXPECT_LT(std::abs(music_time - voice_time), 0.001);
  // The position is the mixer's own sample count: exactly the device time played since the start.
  EXPECT_GE(music_time, 30.0);
  EXPECT_NEAR(music_time, now - started, 1.0 / engine::AUDIO_SAMPLE_RATE);
  EXPECT_TRUE(music->is_playing());
}

}  // namespace
