/*
 * Hands the whole clip list to the audio manager on each enable; with no manager, that enable
 * stays silent.
 */
#include "audio/PlaySoundOnEnable.h"

#include "audio/AudioManager2.h"

void PlaySoundOnEnable::on_enable() {
  AudioManager2* audio = AudioManager2::Instance();
  if (!audio) return;
  for (const engine::AudioClipPtr& clip : listAudioClip) audio->PlaySFX(clip, "");
}
