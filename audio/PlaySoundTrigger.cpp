/*
 * Each firing hands over the whole list again, keeping no state; without an audio manager it does
 * nothing.
 */
#include "audio/PlaySoundTrigger.h"

#include "audio/AudioManager2.h"

void PlaySoundTrigger::Trigger() {
  AudioManager2* audio = AudioManager2::Instance();
  if (!audio) return;
  for (const engine::AudioClipPtr& clip : listAudioClip) audio->PlaySFX(clip, "");
}
