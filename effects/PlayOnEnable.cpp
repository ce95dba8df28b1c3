/*
 * Fires a particle burst and a sound on every enable, skipping whichever is not set up.
 */
#include "effects/PlayOnEnable.h"

#include "audio/AudioManager2.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/node.h"

void PlayOnEnable::on_enable() {
  if (engine::ParticleBurst* particles = node()->get_component<engine::ParticleBurst>()) particles->emit();
  // Instance() gives nullptr when no engine runs, hence the second test.
  if (!soundFx.empty())
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(soundFx, "");
}
