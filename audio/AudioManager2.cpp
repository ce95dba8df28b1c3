#include "audio/AudioManager2.h"

#include "core/GamePrefs.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace {

constexpr const char* TAG = "AudioManager2";
constexpr float FADE_SECONDS = 0.3f;

// Every write reaches the disk before the call returns: a setting must survive a crash.
void store_float(const char* key, float value) {
  GamePrefs().set_float(key, value);
  GamePrefs().save();
}

float read_float(const char* key, float def) { return GamePrefs().get_float(key, def); }

}  // namespace

/* STORED SETTINGS */

float AudioManager2::musicVolume() const { return read_float(AudioKeys::MUSIC_VOLUME_KEY, DEFAULT_MUSIC_VALUE); }
void AudioManager2::set_musicVolume(float value) { store_float(AudioKeys::MUSIC_VOLUME_KEY, value); }
float AudioManager2::sfxVolume() const { return read_float(AudioKeys::SFX_VOLUME_KEY, DEFAULT_VOLUME_VALUE); }
void AudioManager2::set_sfxVolume(float value) { store_float(AudioKeys::SFX_VOLUME_KEY, value); }
float AudioManager2::voiceVolume() const { return read_float(AudioKeys::VOICES_VOLUME_KEY, DEFAULT_VOLUME_VALUE); }
void AudioManager2::set_voiceVolume(float value) { store_float(AudioKeys::VOICES_VOLUME_KEY, value); }

bool AudioManager2::bgmISLOOP() const {
  if (!GamePrefs().has(AudioKeys::BGM_ISLOOP_KEY)) return true;
  return GamePrefs().get_float(AudioKeys::BGM_ISLOOP_KEY, 0.0f) == 1.0f;
}
void AudioManager2::set_bgmISLOOP(bool value) { store_float(AudioKeys::BGM_ISLOOP_KEY, value ? 1.0f : 0.0f); }

float AudioManager2::AllSoundValue() const { return read_float(AudioKeys::ALL_SOUND_KEY, 1.0f); }
void AudioManager2::set_AllSoundValue(float value) { store_float(AudioKeys::ALL_SOUND_KEY, value); }

/* START-UP */

void AudioManager2::on_create() {
  // The base keeps the first manager; a second one destroys itself there. The steps below run
  // either way: they only apply and write back the stored volumes.
  SingletonComponent<AudioManager2>::on_create();
  bgmSource = node()->get_component<engine::AudioSource>();
  if (!bgmSource && is_alive()) {
    // A manager made by Instance() (none placed in a scene) still needs its music channel.
    bgmSource = node()->add_component<engine::AudioSource>();
  }
  ChangeBGMusicVolume(musicVolume());
  ChangeSFXVolume(sfxVolume());
  ChangeVoiceVolume(voiceVolume());
}

/* CLIPS */

const char* AudioManager2::GetFolder(AudioType type) {
  switch (type) {
    case AudioType::Background:
      return AudioKeys::BGM_FOLDER;
    case AudioType::Voice:
      return AudioKeys::VOICE_FOLDER;
    case AudioType::SFX:
      return AudioKeys::SFX_FOLDER;
  }
  return AudioKeys::SFX_FOLDER;
}

engine::AudioClipPtr AudioManager2::LoadClip(AudioType type, std::string_view name, std::string_view folder) {
  if (name.empty()) return nullptr;
  // No separator is added: the folders end in "/".
  const std::string path = std::string(folder.empty() ? std::string_view(GetFolder(type)) : folder) + std::string(name);
  return engine::load_clip_asset(path);
}

/* MUSIC */

engine::AudioClipPtr AudioManager2::GetBgmClip() const { return bgmSource ? bgmSource->clip() : nullptr; }

void AudioManager2::PlayBGMusic(const std::string& name) {
  engine::AudioClipPtr clip = LoadClip(AudioType::Background, name, "");
  if (!clip) {
    engine::log_info(TAG, "Not found BGMusic: " + name);
    return;
  }
  if (!bgmSource) {
    engine::log_warning(TAG, "PlayBGMusic(" + name + "): the manager has no music channel");
    return;
  }
  if (bgmSource->clip() == clip && bgmSource->is_playing()) return;
  // Not remembered, not stopping a change under way: two quick requests fade side by side and
  // the later one to put its clip on decides the music.
  start_routine(ChangeBGMusic(std::move(clip)));
}

engine::Routine AudioManager2::ChangeBGMusic(engine::AudioClipPtr clip) {
  // The factor is t itself (0.3 at most), not t / 0.3: the fades run quieter than the full
  // volume, which comes back in one step at the end.
  float t = FADE_SECONDS;
  if (bgmSource && bgmSource->clip()) {
    while (t > 0) {
      if (!bgmSource) co_return;
      bgmSource->set_volume(musicVolume() * t);
      t -= engine::game_clock().unscaled_delta_time();
      co_await engine::next_frame();
    }
  }
  if (!bgmSource) co_return;
  bgmSource->set_clip(clip);
  t = 0;
  if (!bgmSource->is_playing()) bgmSource->play();
  while (t < FADE_SECONDS) {
    if (!bgmSource) co_return;
    bgmSource->set_volume(t * musicVolume());
    t += engine::game_clock().unscaled_delta_time();
    co_await engine::next_frame();
  }
  if (!bgmSource) co_return;
  bgmSource->set_volume(musicVolume());
  bgmSource->set_loop(bgmISLOOP());
}

void AudioManager2::StopBGM() {
  if (bgmSource) bgmSource->stop();
}

void AudioManager2::PauseBGM() {
  if (bgmSource) bgmSource->pause();
}

void AudioManager2::SetBGMLoop(bool isLoop) {
  set_bgmISLOOP(isLoop);
  if (bgmSource) bgmSource->set_loop(bgmISLOOP());
}

void AudioManager2::SetBGMLoop(bool isLoop, float loopStart, float loopEnd) {
  if (!(loopEnd > loopStart)) {
    engine::log_error(TAG, "Loop end time must be bigger than loop start time");
    return;
  }
  if (loopStart < 0 || loopEnd < 0) {
    engine::log_error(TAG, "Loop time must be bigger than 0");
    return;
  }
  if (bgmSource && bgmSource->is_playing() && bgmSource->clip()) {
    const float length = bgmSource->clip()->length();
    if (length < loopStart || length < loopEnd)
      engine::log_error(TAG, "Loop time must be bigger than audio clip length");
  }
  if (loopRoutine) stop_routine(loopRoutine);
  loopRoutine = {};
  loopRoutine = start_routine(SetRangeBGMMusic(isLoop, loopStart, loopEnd));
}

engine::Routine AudioManager2::SetRangeBGMMusic(bool isLoop, float loopStart, float loopEnd) {
  if (!bgmSource || !bgmSource->is_playing()) co_return;
  if (loopStart == 0 && loopEnd == 0) {
    bgmSource->set_time(0);
  } else {
    set_bgmISLOOP(isLoop);
    bgmSource->set_time(loopStart);
    co_await engine::wait_seconds(loopEnd - loopStart);
    if (!bgmSource) co_return;
    // The range ends on this frame: the next range rewinds at once, or the channel stops. An
    // end scheduled on the device clock would land after that rewind and cut the loop off.
    if (bgmISLOOP()) {
      loopRoutine = start_routine(SetRangeBGMMusic(isLoop, loopStart, loopEnd));
    } else {
      bgmSource->stop();
      bgmSource->set_clip(nullptr);
    }
  }
  if (!bgmSource) co_return;
  bgmSource->set_loop(bgmISLOOP());
  // Without a clip (the range ended for good) there is nothing to start.
  if (bgmSource->clip()) bgmSource->play();
}

/* EFFECTS AND VOICES */

engine::AudioSource* AudioManager2::TakeSource(std::vector<engine::Handle<engine::AudioSource>>& pool, int max) {
  // Sources destroyed by someone else leave the pool.
  std::erase_if(pool, [](const engine::Handle<engine::AudioSource>& s) { return !s; });
  for (const auto& source : pool)
    if (!source->is_playing()) return source.get();
  if (!pool.empty() && static_cast<int>(pool.size()) >= max) {
    // Always the first in list order, not the one that has played longest.
    engine::AudioSource* first = pool.front().get();
    first->stop();
    return first;
  }
  engine::AudioSource* added = node()->add_component<engine::AudioSource>();
  pool.emplace_back(added);
  return added;
}

engine::AudioSource* AudioManager2::GetAudioSourceSFX() { return TakeSource(audioSourcesSFX, sfxSourceMax); }
engine::AudioSource* AudioManager2::GetAudioSourceVoice() { return TakeSource(audioSourcesVoices, voiceSourceMax); }

void AudioManager2::PlayOnPool(const engine::AudioClipPtr& clip, bool voice) {
  engine::AudioSource* source = voice ? GetAudioSourceVoice() : GetAudioSourceSFX();
  if (!source) return;
  source->set_volume(voice ? voiceVolume() : sfxVolume());
  source->play_one_shot(clip);
}

void AudioManager2::PlaySFX(const std::string& name, const std::string& folder) {
  engine::AudioClipPtr clip = LoadClip(AudioType::SFX, name, folder);
  if (!clip) {
    engine::log_info(TAG, "Not found: " + (folder.empty() ? std::string(AudioKeys::SFX_FOLDER) : folder) + name);
    return;
  }
  PlayOnPool(clip, false);
}

void AudioManager2::PlaySFX(const engine::AudioClipPtr& clip, const std::string& /*unused*/) {
  if (!clip) {
    engine::log_info(TAG, "Not found: a sound effect without a clip");
    return;
  }
  PlayOnPool(clip, false);
}

void AudioManager2::PlayVoiceClip(const std::string& name) {
  engine::AudioClipPtr clip = LoadClip(AudioType::Voice, name, "");
  if (!clip) {
    engine::log_info(TAG, std::string("Not found: ") + AudioKeys::VOICE_FOLDER + name);
    return;
  }
  PlayOnPool(clip, true);
}

/* VOLUMES */

void AudioManager2::ChangeBGMusicVolume(float value) {
  set_musicVolume(value);
  if (bgmSource) bgmSource->set_volume(musicVolume());
}

void AudioManager2::ChangeSFXVolume(float value) {
  set_sfxVolume(value);
  const float stored = sfxVolume();
  for (const auto& source : audioSourcesSFX)
    if (source) source->set_volume(stored);
}

void AudioManager2::ChangeVoiceVolume(float value) {
  set_voiceVolume(value);
  for (const auto& source : audioSourcesVoices)
    if (source) source->set_volume(value);
}

void AudioManager2::ChangeMasterVolume(float value) {
  ChangeBGMusicVolume(value);
  ChangeSFXVolume(value);
  ChangeVoiceVolume(value);
}

void AudioManager2::MusicOn(bool on) { ChangeBGMusicVolume(on ? DEFAULT_MUSIC_VALUE : 0.0f); }

void AudioManager2::EffectOn(bool on) { ChangeSFXVolume(on ? DEFAULT_VOLUME_VALUE : 0.0f); }

void AudioManager2::Mute(bool on) {
  engine::Prefs& prefs = GamePrefs();
  if (on) {
    // Keep the levels to come back to, unless already silent (a second mute must not
    // overwrite them with zeros). They are stored, so a restart while muted can still unmute.
    if (!IsMute()) {
      prefs.set_float(AudioKeys::MUSIC_VOLUME_BEFORE_MUTE_KEY, musicVolume());
      prefs.set_float(AudioKeys::SFX_VOLUME_BEFORE_MUTE_KEY, sfxVolume());
      prefs.set_float(AudioKeys::VOICES_VOLUME_BEFORE_MUTE_KEY, voiceVolume());
      prefs.save();
    }
    ChangeBGMusicVolume(0);
    ChangeSFXVolume(0);
    ChangeVoiceVolume(0);
    return;
  }
  // A channel still at 0 gets its level from before the mute back; one raised meanwhile keeps
  // its new level.
  auto level = [&](const char* backupKey, float current) {
    if (current == 0.0f && prefs.has(backupKey)) return prefs.get_float(backupKey, current);
    return current;
  };
  const float music = level(AudioKeys::MUSIC_VOLUME_BEFORE_MUTE_KEY, musicVolume());
  const float sfx = level(AudioKeys::SFX_VOLUME_BEFORE_MUTE_KEY, sfxVolume());
  const float voice = level(AudioKeys::VOICES_VOLUME_BEFORE_MUTE_KEY, voiceVolume());
  prefs.remove(AudioKeys::MUSIC_VOLUME_BEFORE_MUTE_KEY);
  prefs.remove(AudioKeys::SFX_VOLUME_BEFORE_MUTE_KEY);
  prefs.remove(AudioKeys::VOICES_VOLUME_BEFORE_MUTE_KEY);
  prefs.save();
  ChangeBGMusicVolume(music);
  ChangeSFXVolume(sfx);
  ChangeVoiceVolume(voice);
}

bool AudioManager2::IsMute() { return musicVolume() == 0.0f && voiceVolume() == 0.0f && sfxVolume() == 0.0f; }
