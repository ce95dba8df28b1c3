// Sources on the null device: positions follow the driven engine clock, and the mixer (driven
// by hand through AudioDevice::mix) puts every sample where it belongs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioDevice;
using engine::AudioLock;
using engine::AudioSource;
using engine::Engine;
using engine::LogCapture;
using engine::LogLevel;
using engine::Node;

namespace {

// A double, so expected positions such as 100.0 / RATE are computed in double precision.
constexpr double RATE = engine::AUDIO_SAMPLE_RATE;

AudioClipPtr constant_clip(double seconds, float left, float right) {
  // Rounded rather than cut off, because a product such as 0.1 * RATE may land just below a whole
  // number and lose a frame.
  const auto frames = static_cast<size_t>(std::llround(seconds * RATE));
  std::vector<float> s(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    s[2 * i] = left;
    s[2 * i + 1] = right;
  }
  return std::make_shared<const AudioClip>("constant", std::move(s));
}

// Left channel = frame index / 10000, so a rendered sample tells which clip frame it came from.
AudioClipPtr ramp_clip(int frames) {
  // The right channel stays 0. Frame 20, for example, has 0.002 on the left.
  std::vector<float> s(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) s[2 * static_cast<size_t>(i)] = static_cast<float>(i) / 10000.0f;
  return std::make_shared<const AudioClip>("ramp", std::move(s));
}

// Members are built in this order: the engine, the device that takes its address, then a source on
// a node. They are destroyed in reverse, so the device closes before its engine goes.
struct NullDeviceTest : ::testing::Test {
  Engine eng;
  AudioDevice device{AudioBackend::NULL_DEVICE, &eng};
  AudioSource* add_source(const char* name) { return engine::create_node(name)->add_component<AudioSource>(); }
  AudioSource* source = add_source("speaker");
};

TEST_F(NullDeviceTest, PositionFollowsPlayPauseSeekAndPitchOnTheDrivenClock) {
  ASSERT_EQ(device.backend(), AudioBackend::NULL_DEVICE);
  source->set_clip(constant_clip(10.0, 0, 0));
  // Steps of 0.25 s are exact in binary, so the positions below can be compared without a
  // tolerance.
  eng.step_frames(2, 0.25f);
  EXPECT_DOUBLE_EQ(source->time_precise(), 0.0);  // not playing yet

  source->play();
  eng.step_frames(4, 0.25f);
  EXPECT_DOUBLE_EQ(source->time_precise(), 1.0);

  source->pause();
  eng.step_frames(3, 0.25f);
  EXPECT_DOUBLE_EQ(source->time_precise(), 1.0);
  EXPECT_FALSE(source->is_playing());

  source->set_time(5.0);  // seek while paused
  EXPECT_DOUBLE_EQ(source->time_precise(), 5.0);
  source->play();
  source->set_pitch(1.5f);
  eng.step_frames(2, 0.25f);
  // 5.0 + 2 * 0.25 s * 1.5 = 5.75: pitch scales how fast the position moves.
  EXPECT_DOUBLE_EQ(source->time_precise(), 5.75);

  // The game's time scale slows the game, not the music: sources run on unscaled time.
  eng.clock().set_time_scale(0.5f);
  source->set_pitch(0.5f);
  eng.step_frames(2, 0.25f);
  // 5.75 + 0.5 s * 0.5 = 6.0. If the time scale counted as well, the result would be 5.875.
  EXPECT_DOUBLE_EQ(source->time_precise(), 6.0);

  // Stopping goes back to the start, whereas pausing above kept the position.
  source->stop();
  EXPECT_DOUBLE_EQ(source->time_precise(), 0.0);
  source->set_time(2.0);  // seek while stopped
  eng.step_frames(2, 0.25f);
  EXPECT_DOUBLE_EQ(source->time_precise(), 2.0);
  EXPECT_FALSE(source->is_playing());
}

TEST_F(NullDeviceTest, AClipThatRunsOutStopsAtZeroUnlessItLoops) {
  struct Case {
    bool loop;
    bool playing_after;
    double time_after;
  } cases[] = {{false, false, 0.0}, {true, true, 0.5}};
  // Both cases use the same source, so the second also shows that one that ran out can be given a
  // clip and played again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loop ? "looped" : "unlooped");
    source->set_clip(constant_clip(2.0, 0, 0));
    source->set_loop(c.loop);
    source->play();
    eng.step_frames(10, 0.25f);  // 2.5 s of a 2 s clip
    EXPECT_EQ(source->is_playing(), c.playing_after);
    // Looped, 2.5 s into a 2 s clip is 0.5 s into the second round. Unlooped, the position returns
    // to 0 instead of staying at the end.
    EXPECT_DOUBLE_EQ(source->time_precise(), c.time_after);
  }
}

TEST_F(NullDeviceTest, SourcesStartedUnderOneLockStayTogetherThroughPauseSeekAndSpeedChanges) {
  AudioSource* vocal = add_source("vocal");
  const auto clip = constant_clip(30.0, 0, 0);
  source->set_clip(clip);
  vocal->set_clip(clip);
  {
    // The lock is held across both calls, so the two sources start from the same point of the
    // device's time.
    AudioLock together;
    source->play();
    vocal->play();
  }
  for (int i = 0; i < 200; ++i) {
    // Adds 0 to 6 ms to each frame, so that rounding a frame's length to samples would show up if
    // the sources did it differently.
    eng.frame(1.0f / 60.0f + static_cast<float>(i % 7) * 0.001f);  // uneven frames
    if (i == 50) {
      AudioLock together;
      source->pause();
      vocal->pause();
    }
    // The sources have been paused for 30 frames by now. Position and pitch change before playing
    // resumes, all under one lock, so neither source moves with only half of the changes.
    if (i == 80) {
      AudioLock together;
      source->set_time(12.345);
      vocal->set_time(12.345);
      source->set_pitch(1.5f);
      vocal->set_pitch(1.5f);
      source->play();
      vocal->play();
    }
  }
  // Makes sure that the sources moved after the seek, since two that stood still would also be
  // equal. The remaining 119 frames add at most about 4 s, so the 30 s clip does not run out.
  EXPECT_GT(source->time_precise(), 12.345);
  EXPECT_DOUBLE_EQ(source->time_precise(), vocal->time_precise());
}

TEST_F(NullDeviceTest, AScheduledStartBeginsOnItsExactSample) {
  AudioSource* late = add_source("late");
  const auto clip = constant_clip(1.0, 0.25f, 0.25f);
  source->set_clip(clip);
  late->set_clip(clip);
  source->play();
  // The start lies 100 frames after the device's present time, inside the buffer mixed below, so
  // the mixer has to begin this source partway through a buffer.
  late->play_scheduled(device.time() + 100.0 / RATE);
  EXPECT_TRUE(late->is_playing());  // a scheduled start counts as playing

  std::vector<float> out(512 * 2);
  device.mix(out.data(), 512);
  // The buffer is interleaved, so 2 * 99 is the left sample of frame 99, the last before the late
  // start.
  EXPECT_FLOAT_EQ(out[2 * 99], 0.25f);  // only the first source yet
  EXPECT_FLOAT_EQ(out[2 * 100], 0.5f);  // both from frame 100 on
  EXPECT_FLOAT_EQ(out[2 * 511 + 1], 0.5f);
  // After 512 frames the first source has played 512 and the late one 412.
  EXPECT_DOUBLE_EQ(source->time_precise() - late->time_precise(), 100.0 / RATE);
}

TEST_F(NullDeviceTest, MixingAppliesVolumeAndPitchAndClipsTheSum) {
  source->set_clip(ramp_clip(4000));
  source->set_volume(0.5f);
  source->set_pitch(2.0f);
  source->play();
  std::vector<float> out(256 * 2);
  device.mix(out.data(), 256);
  // Output frame k comes from clip frame 2k, at half volume.
  for (int k : {0, 1, 10, 255}) EXPECT_FLOAT_EQ(out[2 * static_cast<size_t>(k)], 0.5f * (2.0f * k) / 10000.0f) << k;
  // 256 output frames at pitch 2 use up 512 frames of the clip.
  EXPECT_DOUBLE_EQ(source->time_precise(), 512.0 / RATE);

  // Two loud sources must not wrap around past full scale.
  source->set_clip(constant_clip(1.0, 0.8f, -0.8f));
  source->set_volume(1.0f);
  AudioSource* other = add_source("other");
  other->set_clip(constant_clip(1.0, 0.8f, -0.8f));
  source->play();
  other->play();
  device.mix(out.data(), 256);
  // 0.8 + 0.8 = 1.6 is cut to 1, and the right channel's -1.6 to -1.
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], -1.0f);
}

TEST_F(NullDeviceTest, AOneShotPlaysOverTheClipAndCountsAsPlayingUntilItEnds) {
  source->set_clip(constant_clip(5.0, 0.1f, 0.1f));
  source->set_volume(0.5f);
  source->play();
  source->play_one_shot(constant_clip(0.1, 0.4f, 0.4f), 0.5f);
  std::vector<float> out(64 * 2);
  device.mix(out.data(), 64);
  // The source's volume applies to both sounds, and the one-shot has its own factor on top: 0.05 +
  // 0.1 = 0.15.
  EXPECT_FLOAT_EQ(out[0], 0.5f * 0.1f + 0.5f * 0.5f * 0.4f);

  // Pausing holds the clip but not the one-shot. That one lasts 0.1 s, so the 0.25 s frame below
  // finishes it.
  source->pause();
  EXPECT_TRUE(source->is_playing());  // the one-shot still sounds
  eng.step_frames(1, 0.25f);
  EXPECT_FALSE(source->is_playing());
  EXPECT_DOUBLE_EQ(source->time_precise(), 64.0 / RATE);  // the clip's own position was kept
}

TEST_F(NullDeviceTest, DisablingOrDestroyingASourceSilencesIt) {
  source->set_clip(constant_clip(5.0, 0.3f, 0.3f));
  source->play();
  source->set_enabled(false);
  EXPECT_FALSE(source->is_playing());

  AudioSource* doomed = add_source("doomed");
  doomed->set_clip(constant_clip(5.0, 0.3f, 0.3f));
  doomed->play();
  engine::destroy(doomed->node());
  eng.step_frames(1);
  // Filled with ones, so zeros afterwards prove that mix overwrites the whole buffer even when
  // nothing plays.
  std::vector<float> out(32 * 2, 1.0f);
  device.mix(out.data(), 32);
  for (float x : out) ASSERT_EQ(x, 0.0f);
}

TEST_F(NullDeviceTest, BadSettingsAreRefusedOrClampedWithAWarning) {
  LogCapture log;
  source->play();  // no clip yet
  EXPECT_FALSE(source->is_playing());
  source->set_clip(constant_clip(2.0, 0, 0));
  source->set_pitch(-1.0f);
  source->set_pitch(NAN);
  // A negative or NaN pitch is refused and the old value stays, while one that is too high is cut
  // to MAX_PITCH.
  EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
  source->set_pitch(100.0f);
  EXPECT_FLOAT_EQ(source->pitch(), engine::MAX_PITCH);
  source->set_volume(NAN);
  source->set_volume(3.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->set_time(NAN);
  source->set_time(99.0);
  // NaN is refused, and 99 s is cut to the clip's length of 2 s.
  EXPECT_DOUBLE_EQ(source->time_precise(), 2.0);
  // The seven are the play without a clip, three pitches, the NaN volume and two times.
  EXPECT_EQ(log.count_level(LogLevel::WARNING), 7);  // all but the volume of 3, which is only clamped
  EXPECT_TRUE(log.has(LogLevel::WARNING, "without a clip"));
  EXPECT_EQ(log.count_level(LogLevel::ERROR), 0);
}

TEST(AudioDeviceTest, ASecondDeviceIsRefusedAndTheFirstStaysCurrent) {
  Engine eng;
  AudioDevice first(AudioBackend::NULL_DEVICE, &eng);
  LogCapture log;
  AudioDevice second(AudioBackend::NULL_DEVICE, &eng);
  EXPECT_TRUE(log.has(LogLevel::ERROR, "already open"));
  // The refused device is still an object that can be asked, but it cannot decode and does not
  // replace the current one.
  EXPECT_FALSE(second.can_decode());
  EXPECT_EQ(AudioDevice::current(), &first);
  EXPECT_TRUE(first.can_decode());
}

TEST(AudioDeviceTest, ASourceOutlivingItsDeviceStaysUsableAndSilent) {
  Engine eng;
  Node* node = engine::create_node("speaker");
  AudioSource* source = nullptr;
  {
    // The inner scope closes the device while the engine and the source live on.
    AudioDevice device(AudioBackend::NULL_DEVICE, &eng);
    source = node->add_component<AudioSource>();
    source->set_clip(constant_clip(2.0, 0, 0));
    source->play();
    eng.step_frames(1, 0.25f);
  }
  eng.step_frames(2, 0.25f);  // the device's hook must not touch what is gone
  // The position stays at the 0.25 s reached before the device closed, and the two frames since
  // then add nothing.
  EXPECT_DOUBLE_EQ(source->time_precise(), 0.25);
  source->set_time(1.0);
  EXPECT_DOUBLE_EQ(source->time_precise(), 1.0);
}

}  // namespace
