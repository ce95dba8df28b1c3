#pragma once
// LoadingOverlay: what the two loading overlays (AlphaLoading, SceneLoading) share: the percent
// and its label, the one overlay made from a template and kept across scene loads, and a delayed
// end in real time (so a paused game's overlay still goes) that a new wait calls off.
// Subclasses say what starting and ending a wait shows. Main thread only.
#include <functional>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "ui/LoadingPercent.h"

class LoadingOverlay : public engine::Component {
 public:
  /* FIELDS (set by the template) */
  engine::Handle<engine::Text> loadingText;  ///< weak: shows the percent
  LoadingPercent progress;                   ///< the percent shown and its climb

 protected:
  /* INSTANCE */
  // A fresh copy of `templateName` kept across scene loads (registered first by `registerTemplate`
  // when missing). nullptr when no engine runs (logged under `tag`) or the copy fails.
  static engine::Node* InstantiateKept(const char* tag, const char* templateName, void (*registerTemplate)());

  /* DISPLAY */
  // Writes the percent into the label.
  void UpdateText();
  // One frame's climb of the percent, shown.
  void AdvancePercent();

  /* DELAYED END */
  // A new wait begins: a delayed end started before it will not run.
  void BeginWait() { ++generation_; }
  // Runs `then` after `seconds` of real time, unless BeginWait() is called in between.
  void AfterRealDelay(float seconds, std::function<void()> then);

 private:
  engine::Routine RunAfterRealDelay(float seconds, int generation, std::function<void()> then);
  int generation_ = 0;  ///< raised by each new wait: delayed ends begun before it are called off
};

// The overlay of one kind T: each kind keeps its own one instance.
template <class T>
class LoadingOverlayOf : public LoadingOverlay {
 public:
  // The live overlay without making one (nullptr when none).
  static T* Current() { return instance_.get(); }

 protected:
  static inline engine::Handle<T> instance_;  ///< weak: the overlay Instance() hands out
};
