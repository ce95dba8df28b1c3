#include "audio/MusicPlayer.h"

#include <cmath>

#include "core/MusicFiles.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace {
constexpr const char* TAG = "MusicPlayer";

engine::AudioSource* make_source(engine::Node* parent, const char* name) {
  engine::Node* holder = parent->create_child(name);
  return holder->add_component<engine::AudioSource>();
}
}  // namespace

void MusicPlayer::on_create() {
  musicSource = make_source(node(), "MusicSource");
  vocalSource = make_source(node(), "VocalSource");
  engine::log_info(TAG, "Init audio source");
}

void MusicPlayer::LoadSongAudio(const Song& s) {
  isLoadCompleted = false;
  song = std::make_shared<const Song>(s);
  const int load = ++loadGeneration_;
  // A clip left from an earlier song would count as this song's track and complete the load early.
  if (musicSource) musicSource->set_clip(nullptr);
  if (vocalSource) vocalSource->set_clip(nullptr);
  start_routine(LoadAudioFile(musicSource, song->GetInstrumentalAudioName(), load));
  if (song->hasVocal) start_routine(LoadAudioFile(vocalSource, song->GetVocalAudioName(), load));
}

engine::Routine MusicPlayer::LoadAudioFile(engine::Handle<engine::AudioSource> audioSource, std::string fileID,
                                           int load) {
  const std::optional<std::string> path = MusicFilePath(fileID);
  if (!path) {
    // The name itself was refused (logged by the file layer): there is nothing to request.
    RaiseLoadError();
    co_return;
  }
  engine::log_info(TAG, "load from directory :: path :: file://" + *path);
  engine::ClipRequestPtr request = engine::load_clip_async(*path);
  if (!request || (request->done && request->failed)) {
    RaiseLoadError();
    co_return;
  }
  co_await engine::wait_for(request);
  // This routine belongs to the player, so `this` is alive here; the load may be stale though.
  if (load != loadGeneration_) co_return;
  if (request->failed || !request->clip) {
    // The file was there but did not decode: without a report the round would wait for ever.
    engine::log_error(TAG, "Load song failed: " + fileID);
    RaiseLoadError();
    co_return;
  }
  if (!audioSource) co_return;
  audioSource->set_clip(request->clip);
  OnClipLoaded();
}

void MusicPlayer::RaiseLoadError() { onLoadMusicError.invoke(); }

void MusicPlayer::OnClipLoaded() {
  const bool music = musicSource && musicSource->clip();
  const bool vocal = vocalSource && vocalSource->clip();
  engine::log_info(TAG, std::string("Load song complete ") + (music ? " audio 1 " : " ") + (vocal ? " audio 2" : ""));
  if (!song) return;
  if (music && !song->hasVocal) {
    onLoadMusicCompleted.invoke();
    isLoadCompleted = true;
  } else if (song->hasVocal && music && vocal && !isLoadCompleted) {
    // Whichever track lands last raises the event, once.
    isLoadCompleted = true;
    onLoadMusicCompleted.invoke();
  }
}

float MusicPlayer::GetTime() const { return musicSource ? musicSource->time() : 0.0f; }

float MusicPlayer::GetLength() const {
  return (musicSource && musicSource->clip()) ? musicSource->clip()->length() : 0.0f;
}

void MusicPlayer::ChangeTime(float seconds) {
  engine::AudioLock together;
  if (musicSource) musicSource->set_time(seconds);
  if (HasVocal() && vocalSource) vocalSource->set_time(seconds);
}

void MusicPlayer::Play() {
  if (!musicSource) return;
  engine::AudioLock together;  // both tracks start on the same sample
  musicSource->play();
  if (HasVocal() && vocalSource) vocalSource->play();
}

void MusicPlayer::Pause() {
  engine::AudioLock together;
  if (musicSource) musicSource->pause();
  if (HasVocal() && vocalSource) vocalSource->pause();
}

void MusicPlayer::SetVolume(bool vocal, float volume) {
  const engine::Handle<engine::AudioSource>& source = vocal ? vocalSource : musicSource;
  if (source) source->set_volume(volume);
}

void MusicPlayer::ChangePlaybackSpeed(float speed) {
  if (!std::isfinite(speed) || speed <= 0) {
    // A rate of 0 would freeze the song, and the chart's clock with it.
    engine::log_warning(TAG, "ChangePlaybackSpeed(" + std::to_string(speed) +
                                 ") refused: the speed must be a positive number; it stays as it was");
    return;
  }
  engine::AudioLock together;
  if (musicSource) musicSource->set_pitch(speed);
  if (vocalSource) vocalSource->set_pitch(speed);
}

void MusicPlayer::Dispose() {
  if (!musicSource) return;
  ++loadGeneration_;  // a load still under way must not put its clip back
  for (engine::AudioSource* source : {musicSource.get(), vocalSource.get()}) {
    if (source && source->clip()) {
      source->stop();
      source->set_clip(nullptr);
    }
  }
}
