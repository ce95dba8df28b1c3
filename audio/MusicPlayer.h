#pragma once
// MusicPlayer: plays the audio of one song in the round scene.
//
// A song has one track, or two that play together (an instrumental and a vocal track for a
// song with vocals). The player owns one audio source per track, each on a child scene object
// of its own, and the clips its loads put on them. A track named N is the file
// "MusicData/" + N + ".mp3": the downloaded copy in the data folder when there is one, else the
// copy shipped with the game.
//
// Loading: LoadSongAudio starts one load per track; they finish on later frames in either
// order. onLoadMusicCompleted is raised once per load, when every track has its clip.
// onLoadMusicError is raised when a track cannot be loaded, whether the request fails at once
// (no such file, no audio device) or later (the file does not decode); the load then never
// completes. Play, pause and seeks act on both tracks on the same sample.
// Main thread only.
#include <memory>
#include <string>

#include "core/Song.h"
#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/listeners.h"

class MusicPlayer : public engine::Component {
 public:
  /* FIELDS */
  engine::Handle<engine::AudioSource> musicSource;  ///< weak: on a child object; the music track
  engine::Handle<engine::AudioSource> vocalSource;  ///< weak: on a child object; idle without vocals
  engine::Listeners<> onLoadMusicCompleted;         ///< every track of the current load has its clip
  engine::Listeners<> onLoadMusicError;             ///< a track of the current load failed
  std::shared_ptr<const Song> song;                 ///< the song last asked for; a copy of the record
  bool isLoadCompleted = false;                     ///< onLoadMusicCompleted was raised for this load

  /* LOADING */
  // Starts loading the song's track or tracks (clips of an earlier song are taken off first).
  void LoadSongAudio(const Song& song);

  /* PLAYBACK (both tracks of a song with vocals act together) */
  // Position of the music track, seconds from the start of its file.
  float GetTime() const;
  // Length in seconds of the music track's clip; 0 without one.
  float GetLength() const;
  // Seeks the music track, and the vocal track when the song has vocals.
  void ChangeTime(float seconds);
  void Play();
  void Pause();
  // Volume 0..1 of the vocal source when `vocal`, else of the music source.
  void SetVolume(bool vocal, float volume);
  // Playback rate of both sources (speed and pitch change together). A rate that is not a
  // positive number is refused with a warning and the rate stays as it was.
  void ChangePlaybackSpeed(float speed);

  /* RELEASE */
  // Stops both sources and takes their clips off; loads still under way are dropped.
  void Dispose();

 protected:
  void on_create() override;

 private:
  engine::Routine LoadAudioFile(engine::Handle<engine::AudioSource> audioSource, std::string fileID, int load);
  void OnClipLoaded();
  void RaiseLoadError();
  bool HasVocal() const { return song && song->hasVocal; }

  int loadGeneration_ = 0;  ///< bumped by each load and by Dispose; older loads' results are dropped
};
