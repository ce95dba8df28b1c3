/*
 * Subscribes the listed objects to the beat event at start, raises that event from the frame
 * update once game time passes the next beat, and removes those subscriptions at the end.
 */
#include "audio/BPMTick.h"

#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace {
constexpr const char* TAG = "BPMTick";
}

void BPMTick::on_start() {
  for (const engine::Handle<engine::Node>& entry : listTick) {
    // The list ends at its first empty entry; later entries are not driven.
    if (!entry) break;
    ITick* tick = entry->get_component<ITick>();
    auto* component = dynamic_cast<engine::Component*>(tick);
    if (!component) {
      engine::log_warning(TAG, entry->describe() + " has no beat listener (ITick); it does not tick");
      continue;
    }
    // The listener may be destroyed before this clock: the handle tells.
    engine::Handle<engine::Component> listener(component);
    subscriptions_.push_back(onBPMTick.add([listener](int tempo) {
      if (auto* t = dynamic_cast<ITick*>(listener.get())) t->Tick(tempo);
    }));
  }
}

void BPMTick::on_update() {
  elapsedTime += engine::game_clock().delta_time();
  if (bpm <= 0) {
    if (!warnedBpm_) {
      warnedBpm_ = true;
      engine::log_warning(TAG, node()->describe() + " has bpm " + std::to_string(bpm) + ": it never ticks");
    }
    return;
  }
  const float period = 60.0f / static_cast<float>(bpm);
  if (elapsedTime > period * static_cast<float>(nextBeat)) {
    const float beats = elapsedTime / period;
    // Skipped beats are dropped: at bpm 120 the period is 0.5 s, so 1.7 s gives 3.4 beats and
    // nextBeat 4, due after 2.0 s. The bound is the largest float below 2^31; casting a larger
    // value to int would be undefined.
    nextBeat = beats < 2147483520.0f ? static_cast<int>(beats) + 1 : std::numeric_limits<int>::max();
    onBPMTick.invoke(bpm);
  }
}

void BPMTick::on_destroy() {
  for (int id : subscriptions_) onBPMTick.remove(id);
  subscriptions_.clear();
}
