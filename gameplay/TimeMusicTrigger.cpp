#include "gameplay/TimeMusicTrigger.h"

#include "audio/IGameController.h"
#include "audio/MusicController.h"

void TimeMusicTrigger::on_update() {
  if (isTriggered) return;
  IGameController* round = IGameController::Live();
  if (!round) return;
  MusicController* music = round->GetMusicController();
  if (!music) return;
  if (!(music->GetCurrentTimePlay() > timeTrigger)) return;
  // Set first: a trigger that reaches back here must not fire the list a second time.
  isTriggered = true;
  for (const engine::Handle<DoTrigger>& trigger : listTrigger)
    if (trigger) trigger->Trigger();
}
