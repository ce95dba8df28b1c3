/*
 * Drives the music, effect and voice channels of AudioManager2 on a null audio device and checks
 * volumes, stored preferences and source states. Time moves only when a test calls step, so fades,
 * clip ends and loop ranges fall on known frames of 1/60 s. The manager is reached through its
 * static Instance, and the world in the fixture resets it and the preferences before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioManager2.h"
#include "audio/AudioWorld.h"
#include "core/GamePrefs.h"
#include "engine/log/log.h"

using audiotest::AudioWorld;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The world member is built before the constructor body runs, so its assets folder exists when the
// clips are written. Themes last 5 s and the effect 2 s; the frame counts in the tests rest on
// these lengths.
class AudioManager2Test : public ::testing::Test {
 protected:
  AudioManager2Test() {
    for (const char* name : {"menuTheme", "loseTheme"})
      w.put_asset(std::string("Audio/") + name + ".wav", testsupport::silent_wav(5));
    w.put_asset("Audio/menuConfirm.wav", testsupport::silent_wav(2));
  }
  AudioManager2* manager() { return AudioManager2::Instance(); }
  AudioWorld w;
};

TEST_F(AudioManager2Test, AFirstStartStoresTheDefaultVolumes) {
  AudioManager2* m = manager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->node()->name(), "AudioManager2");
  ASSERT_TRUE(m->bgmSource) << "a manager made on demand gets its music channel";
  // The fallback of -1 is no valid volume, so a key that was never stored fails the comparison
  // instead of passing by its default.
  EXPECT_FLOAT_EQ(GamePrefs().get_float(AudioKeys::MUSIC_VOLUME_KEY, -1), 0.3f);
  EXPECT_FLOAT_EQ(GamePrefs().get_float(AudioKeys::SFX_VOLUME_KEY, -1), 0.5f);
  EXPECT_FLOAT_EQ(GamePrefs().get_float(AudioKeys::VOICES_VOLUME_KEY, -1), 0.5f);
  EXPECT_FLOAT_EQ(m->bgmSource->volume(), 0.3f);
  // The loop flag is not written on a first start, yet it reads as true: a missing key means
  // looping.
  EXPECT_FALSE(GamePrefs().has(AudioKeys::BGM_ISLOOP_KEY));
  EXPECT_TRUE(m->bgmISLOOP());
  EXPECT_FLOAT_EQ(m->AllSoundValue(), 1.0f);
}

TEST_F(AudioManager2Test, TheLoopFlagIsTrueOnlyForExactlyOne) {
  AudioManager2* m = manager();
  // The flag is kept as a float, and 0.5 must read as false, so a test for nonzero would be wrong
  // here.
  for (auto [stored, loops] : {std::pair{0.5f, false}, std::pair{1.0f, true}, std::pair{0.0f, false}}) {
    GamePrefs().set_float(AudioKeys::BGM_ISLOOP_KEY, stored);
    EXPECT_EQ(m->bgmISLOOP(), loops) << stored;
  }
  m->SetBGMLoop(false);
  EXPECT_FALSE(m->bgmSource->loop());
  m->SetBGMLoop(true);
  EXPECT_TRUE(m->bgmSource->loop());
  EXPECT_FLOAT_EQ(GamePrefs().get_float(AudioKeys::BGM_ISLOOP_KEY, -1), 1.0f);
}

TEST_F(AudioManager2Test, ASeventhEffectCutsOffTheFirstSource) {
  AudioManager2* m = manager();
  // No time passes between these calls, so no source is idle and each effect takes a new one.
  for (int i = 0; i < 6; ++i) m->PlaySFX("menuConfirm", "");
  ASSERT_EQ(m->audioSourcesSFX.size(), 6u);
  w.step(60);                           // 1 s into the 2 s effects
  m->PlaySFX("menuConfirm", "Audio/");  // the folder given or not: the same clip
  EXPECT_EQ(m->audioSourcesSFX.size(), 6u) << "the pool stays at its limit";
  // The clock now stands at 2.25 s, past the end of the 2 s effects, while the seventh has played
  // only 1.25 s.
  w.step(75);  // the first five end; the seventh, on the first source, plays on
  EXPECT_TRUE(m->audioSourcesSFX[0]->is_playing());
  for (size_t i = 1; i < 6; ++i) EXPECT_FALSE(m->audioSourcesSFX[i]->is_playing()) << i;
  EXPECT_FLOAT_EQ(m->audioSourcesSFX[0]->volume(), 0.5f);
  // An idle source is reused before the pool grows.
  m->PlaySFX("menuConfirm", "");
  // Sources 1 to 5 have ended, so the new effect takes one of them and the pool keeps its six.
  EXPECT_EQ(m->audioSourcesSFX.size(), 6u);
}

TEST_F(AudioManager2Test, UnmutingBringsBackTheVolumesFromBeforeTheMute) {
  AudioManager2* m = manager();
  m->ChangeBGMusicVolume(0.8f);
  m->ChangeSFXVolume(0.6f);
  m->ChangeVoiceVolume(0.4f);
  m->Mute(true);
  EXPECT_TRUE(m->IsMute());
  EXPECT_FLOAT_EQ(m->bgmSource->volume(), 0.0f);
  m->Mute(true);  // a second mute must not forget the levels
  m->Mute(false);
  EXPECT_FALSE(m->IsMute());
  // Had the second mute saved the levels again, it would have saved zeros, and these would all
  // read 0.
  EXPECT_FLOAT_EQ(m->musicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(m->sfxVolume(), 0.6f);
  EXPECT_FLOAT_EQ(m->voiceVolume(), 0.4f);
  EXPECT_FLOAT_EQ(m->bgmSource->volume(), 0.8f);

  // A channel raised while muted keeps its new level.
  m->Mute(true);
  m->ChangeSFXVolume(0.2f);
  // Unmuting restores only the channels still at zero: effects keep the new 0.2 instead of going
  // back to 0.6, while music returns to 0.8.
  m->Mute(false);
  EXPECT_FLOAT_EQ(m->sfxVolume(), 0.2f);
  EXPECT_FLOAT_EQ(m->musicVolume(), 0.8f);
}

TEST_F(AudioManager2Test, SwitchesSetFixedLevelsAndMuteNeedsAllThree) {
  AudioManager2* m = manager();
  m->ChangeBGMusicVolume(0.9f);
  // Switching on does not bring back the earlier 0.9 but sets the fixed level of 0.3. EffectOn
  // does the same with 0.5 at the end of the test.
  m->MusicOn(true);
  EXPECT_FLOAT_EQ(m->musicVolume(), 0.3f);
  m->ChangeVoiceVolume(0.7f);
  m->MusicOn(false);
  m->EffectOn(false);
  EXPECT_FLOAT_EQ(m->voiceVolume(), 0.7f) << "EffectOn leaves the voices alone";
  EXPECT_FALSE(m->IsMute()) << "voices still sound";
  m->ChangeVoiceVolume(0.0f);
  // Mute was not called in this test: the state follows from all three levels being zero.
  EXPECT_TRUE(m->IsMute());
  m->EffectOn(true);
  EXPECT_FLOAT_EQ(m->sfxVolume(), 0.5f);
}

TEST_F(AudioManager2Test, MusicFadesInAndTheClipAlreadyPlayingIsLeftAlone) {
  AudioManager2* m = manager();
  m->PlayBGMusic("menuTheme");
  ASSERT_TRUE(m->GetBgmClip());
  EXPECT_TRUE(m->bgmSource->is_playing());
  // 0.3 of the music volume 0.3 is 0.09, and the small addition allows for float rounding.
  EXPECT_LT(m->bgmSource->volume(), 0.3f * 0.3f + 1e-6f) << "the fade-in rises to 0.3 of the music volume";
  w.step(30);
  EXPECT_FLOAT_EQ(m->bgmSource->volume(), 0.3f);
  EXPECT_TRUE(m->bgmSource->loop());

  // A volume set by hand serves as a marker: a restarted fade would bring it back to 0.3 within
  // the 30 frames.
  m->bgmSource->set_volume(0.1f);
  m->PlayBGMusic("menuTheme");
  w.step(30);
  EXPECT_FLOAT_EQ(m->bgmSource->volume(), 0.1f) << "no fade for the clip that already plays";

  const engine::AudioClipPtr menu = m->GetBgmClip();
  m->PlayBGMusic("loseTheme");
  // Five frames are about 0.08 s, too short for the fade-out to finish, so the old clip must still
  // be in place. After 45 frames in all, the new clip is in and at full music volume.
  w.step(5);
  EXPECT_EQ(m->GetBgmClip(), menu) << "the old music fades out first";
  w.step(40);
  EXPECT_NE(m->GetBgmClip(), menu);
  EXPECT_FLOAT_EQ(m->bgmSource->volume(), 0.3f);
}

TEST_F(AudioManager2Test, NamesWithoutAClipAreLoggedAndIgnored) {
  AudioManager2* m = manager();
  m->PlayBGMusic("menuTheme");
  w.step(30);
  const engine::AudioClipPtr playing = m->GetBgmClip();
  LogCapture log;
  m->PlaySFX("nope", "");
  m->PlayVoiceClip("nope");
  m->PlayBGMusic("nope");
  m->PlaySFX(engine::AudioClipPtr(), "");
  // One line for each of the four calls, the empty clip pointer included.
  EXPECT_EQ(log.count(LogLevel::INFO, "Not found"), 4);
  EXPECT_TRUE(log.has(LogLevel::INFO, "Not found BGMusic: nope"));
  EXPECT_TRUE(m->audioSourcesSFX.empty()) << "no source is taken";
  EXPECT_TRUE(m->audioSourcesVoices.empty());
  EXPECT_EQ(m->GetBgmClip(), playing);
  EXPECT_TRUE(m->bgmSource->is_playing());
}

TEST_F(AudioManager2Test, BadLoopRangesAreRefused) {
  AudioManager2* m = manager();
  struct Case {
    float start, end;
    const char* error;
  };
  // A range of 0 to 0 is refused for its order, since the end must be larger than the start. The
  // range from -1 to 2 passes that check and is refused for its negative start.
  for (Case c : {Case{2, 1, "Loop end time must be bigger than loop start time"},
                 Case{0, 0, "Loop end time must be bigger than loop start time"},
                 Case{-1, 2, "Loop time must be bigger than 0"}}) {
    LogCapture log;
    m->SetBGMLoop(true, c.start, c.end);
    EXPECT_TRUE(log.has(LogLevel::ERROR, c.error)) << c.start << ".." << c.end;
    EXPECT_FALSE(m->loopRoutine);
  }
}

TEST_F(AudioManager2Test, ALoopRangeRepeatsThenEndsWhenNotLooping) {
  AudioManager2* m = manager();
  m->PlayBGMusic("menuTheme");
  w.step(30);
  m->SetBGMLoop(true, 1.0f, 2.0f);
  // Read before any frame is stepped, so setting the range must itself move the music to its
  // start.
  EXPECT_NEAR(m->bgmSource->time(), 1.0f, 1e-3);
  // The starting values lie at or beyond the ends of the 5 s clip, so the first sample replaces
  // both.
  float lowest = 10, highest = 0;
  // 240 frames are 4 s, enough for about four passes through the 1 s range.
  for (int i = 0; i < 240; ++i) {
    w.step(1);
    lowest = std::min(lowest, m->bgmSource->time());
    highest = std::max(highest, m->bgmSource->time());
  }
  EXPECT_GE(lowest, 1.0f - 1e-3f);
  // The position is compared once a frame, so it may run past the end a little; two frames are
  // allowed.
  EXPECT_LE(highest, 2.0f + 1.0f / 30.0f);
  EXPECT_TRUE(m->bgmSource->is_playing());

  m->SetBGMLoop(false, 1.0f, 2.0f);
  // 70 frames are about 1.17 s, just longer than one pass through the range.
  w.step(70);
  EXPECT_FALSE(m->bgmSource->is_playing());
  EXPECT_FALSE(m->GetBgmClip()) << "a range that does not loop takes the music away at its end";
}

TEST_F(AudioManager2Test, ASecondManagerPlacedInASceneGoes) {
  AudioManager2* first = manager();
  engine::Node* other = engine::create_node("Other");
  other->add_component<engine::AudioSource>();
  auto* second = other->add_component<AudioManager2>();
  // The second manager must be gone as soon as it is added. The pointer is read here, before the
  // next step, and not used after it, when the component may have been freed.
  EXPECT_FALSE(second->is_alive());
  w.step(1);
  EXPECT_EQ(AudioManager2::Instance(), first);
  EXPECT_NE(other->get_component<engine::AudioSource>(), nullptr) << "only the component goes";
}

}  // namespace
