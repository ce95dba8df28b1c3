#pragma once
// AudioManager2: the game's one sound service for music, sound effects and voice clips.
//
// One music channel (the audio source on the manager's own scene object) and two pools of
// one-shot channels, effects and voices, that grow on demand up to their limits. Clips are
// found by name among the game's audio assets: "Audio/" + name, as a .wav or .mp3 file. The
// music, effect and voice volumes and the music loop flag live in the preferences store and are
// read from it at every use; nothing is cached. Reached through Instance(), which keeps the
// manager's object across scene loads.
//
// A name with no clip behind it is logged and otherwise ignored. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/audio/audio.h"
#include "engine/routine/routine.h"

// Picks the folder of a clip.
enum class AudioType { Background = 0, Voice = 1, SFX = 2 };

// Folders and preference keys of the sound service.
struct AudioKeys {
  static constexpr const char* BGM_FOLDER = "Audio/";
  static constexpr const char* SFX_FOLDER = "Audio/";
  static constexpr const char* VOICE_FOLDER = "Audio/";
  static constexpr const char* MUSIC_VOLUME_KEY = "MUSIC_VOLUME_KEY";
  static constexpr const char* SFX_VOLUME_KEY = "SFX_VOLUME_KEY";
  static constexpr const char* VOICES_VOLUME_KEY = "VOICES_VOLUME_KEY";
  static constexpr const char* BGM_ISLOOP_KEY = "BGM_ISLOOP_KEY";
  static constexpr const char* ALL_SOUND_KEY = "ALL_SOUND_KEY";
  // The volumes in force when Mute(true) silenced them, so Mute(false) can bring them back.
  static constexpr const char* MUSIC_VOLUME_BEFORE_MUTE_KEY = "MUSIC_VOLUME_BEFORE_MUTE_KEY";
  static constexpr const char* SFX_VOLUME_BEFORE_MUTE_KEY = "SFX_VOLUME_BEFORE_MUTE_KEY";
  static constexpr const char* VOICES_VOLUME_BEFORE_MUTE_KEY = "VOICES_VOLUME_BEFORE_MUTE_KEY";
};

class AudioManager2 : public SingletonComponent<AudioManager2> {
 public:
  static constexpr float DEFAULT_VOLUME_VALUE = 0.5f;  ///< effects and voices
  static constexpr float DEFAULT_MUSIC_VALUE = 0.3f;

  /* FIELDS */
  engine::Handle<engine::AudioSource> bgmSource;                        ///< weak: on this object; the music channel
  std::vector<engine::Handle<engine::AudioSource>> audioSourcesSFX;     ///< weak: the effect pool
  std::vector<engine::Handle<engine::AudioSource>> audioSourcesVoices;  ///< weak: the voice pool
  int sfxSourceMax = 6;
  int voiceSourceMax = 6;
  engine::RoutineHandle loopRoutine;  ///< the loop-range routine running, if any

  /* STORED SETTINGS (read from and written to the preferences store at each use) */
  float musicVolume() const;
  void set_musicVolume(float value);
  float sfxVolume() const;
  void set_sfxVolume(float value);
  float voiceVolume() const;
  void set_voiceVolume(float value);
  // True when absent; when stored, true only for exactly 1.0.
  bool bgmISLOOP() const;
  void set_bgmISLOOP(bool value);
  // Stored and read only; no channel applies it.
  float AllSoundValue() const;
  void set_AllSoundValue(float value);

  /* MUSIC */
  // Changes the music to the clip `name` with a short fade, unless that clip already plays.
  virtual void PlayBGMusic(const std::string& name);
  virtual void StopBGM();
  virtual void PauseBGM();
  // The clip on the music channel, or nullptr.
  engine::AudioClipPtr GetBgmClip() const;
  // Stores the loop flag, then loops the music channel by the stored flag.
  virtual void SetBGMLoop(bool isLoop);
  // Repeats [loopStart, loopEnd] of the playing music (loops again while isLoop). A range whose
  // end is not after its start, or with a negative end, is refused with a logged error.
  void SetBGMLoop(bool isLoop, float loopStart, float loopEnd);
  // The loop-range routine, not started.
  engine::Routine SetRangeBGMMusic(bool isLoop, float loopStart, float loopEnd);

  /* EFFECTS AND VOICES */
  // Plays the clip folder + name ("" picks "Audio/") once on an effect source.
  virtual void PlaySFX(const std::string& name, const std::string& folder = "");
  // Plays `clip` once on an effect source; the second argument is not used.
  void PlaySFX(const engine::AudioClipPtr& clip, const std::string& unused);
  virtual void PlayVoiceClip(const std::string& name);
  // An idle source of a pool; at its limit the pool's first source is stopped and reused.
  virtual engine::AudioSource* GetAudioSourceSFX();
  virtual engine::AudioSource* GetAudioSourceVoice();
  virtual void SetAudioSourceSFXMax(int max) { sfxSourceMax = max; }
  virtual void SetAudioSourceVoiceMax(int max) { voiceSourceMax = max; }

  /* VOLUMES */
  virtual void ChangeBGMusicVolume(float value);
  virtual void ChangeSFXVolume(float value);
  virtual void ChangeVoiceVolume(float value);
  // The three above with the same value.
  virtual void ChangeMasterVolume(float value);
  // Music volume 0.3 when on, else 0.
  virtual void MusicOn(bool on);
  // Effect volume 0.5 when on, else 0; voices are not touched.
  virtual void EffectOn(bool on);
  // On: every volume to 0, keeping the levels in force to come back to. Off: those kept levels
  // come back (a channel raised meanwhile keeps its new level); without any, the stored ones.
  virtual void Mute(bool on);
  // True when the stored music, effect and voice volumes are all exactly 0.
  virtual bool IsMute();

  /* CLIPS */
  // The clip folder + name ("" picks the type's folder), or nullptr when there is none.
  static engine::AudioClipPtr LoadClip(AudioType type, std::string_view name, std::string_view folder);
  static const char* GetFolder(AudioType type);

 protected:
  void on_create() override;

 private:
  engine::Routine ChangeBGMusic(engine::AudioClipPtr clip);
  engine::AudioSource* TakeSource(std::vector<engine::Handle<engine::AudioSource>>& pool, int max);
  void PlayOnPool(const engine::AudioClipPtr& clip, bool voice);
};
