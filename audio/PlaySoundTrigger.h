#pragma once
// PlaySoundTrigger: a trigger that plays its clips when fired, each as a separate effect of the
// audio manager, in list order. A list entry without a clip is logged and skipped.
#include <vector>

#include "chart/DoTrigger.h"
#include "engine/audio/audio.h"

class PlaySoundTrigger : public DoTrigger {
 public:
  PlaySoundTrigger() = default;
  explicit PlaySoundTrigger(std::vector<engine::AudioClipPtr> clips) : listAudioClip(std::move(clips)) {}

  std::vector<engine::AudioClipPtr> listAudioClip;  ///< set in the scene

  void Trigger() override;
};
