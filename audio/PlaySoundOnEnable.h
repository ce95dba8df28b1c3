#pragma once
// PlaySoundOnEnable: plays its clips, each as a separate effect of the audio manager, every
// time its scene object becomes active (also when it is added to an active object). Pass the
// clips to the constructor when adding it to an active object, or the first play finds none.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"

class PlaySoundOnEnable : public engine::Component {
 public:
  PlaySoundOnEnable() = default;
  explicit PlaySoundOnEnable(std::vector<engine::AudioClipPtr> clips) : listAudioClip(std::move(clips)) {}

  std::vector<engine::AudioClipPtr> listAudioClip;  ///< set in the scene

 protected:
  void on_enable() override;
};
