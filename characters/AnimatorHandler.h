#pragma once
// AnimatorHandler: a companion of the Animator on the same scene object. It plays named states
// with an update callback (the clips' "OnAnimationUpdate" events) and an end callback (their
// "OnAnimationEnd" event), jumps a state to its last frame, shows or hides its object on an
// event, and switches the animator off by itself once a one-shot state has played out, so that
// finished animations cost nothing.
//
// Clip events reach it by name through the animator's event list: OnAnimationUpdate (text),
// OnAnimationEnd (value), SetActive (text "Active:True" / "Active:False"), PlaySE, PlayBundledSE
// and PlayJingle (text).
//
// A forced play refuses every other play until it has ended: its end event, or another state
// becoming current (a trigger, a jump to a last frame, the animator's own next state), releases it.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/GameBehaviour.h"
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

class AnimatorHandler : public GameBehaviour {
 public:
  engine::Handle<engine::Animator> cachedAnimator;  ///< weak: the animator on this object, found on first use
  std::string currentAnimationName;                 ///< the state of the last accepted play
  std::function<void(const std::string&)> updateCallback;
  std::function<void()> endCallback;
  bool isEndCallbackCalled = false;

  /* PLAY */
  // Refused (logged) while a forced play runs. A previous end callback that has not run is
  // dropped with a warning.
  void Play(const std::string& name, std::function<void(const std::string&)> onUpdate, std::function<void()> onEnd,
            bool force = false);
  void Play(const std::string& name, std::function<void()> onEnd, bool force = false);
  void Play(const std::string& name, bool force = false);
  // As Play, with an update callback that runs `next` on every update event "NEXT" (exact).
  void PlayWithNext(const std::string& name, std::function<void()> next, std::function<void()> onEnd,
                    bool force = false);
  // Enables the animator and plays `name` from its start; nothing for a missing animator.
  static void Play(engine::Animator* animator, const std::string& name);
  bool IsForcePlayMode() const { return _isForcePlayMode; }

  /* ENABLING */
  // Stops the handler's auto-disable (when the object carries one), then sets the enabled flag.
  static void EnableAnimator(engine::Animator* animator, bool enabled);
  void EnableAnimator(bool enabled);
  void StopDisableAnimatorJob();
  bool IsDisablePending() const { return disablePending_; }

  /* POSITIONING AND QUERIES */
  void MoveToLastFrame(const std::string& name);  ///< unless the current state loops
  void MoveToLastFrameOfPrevAnimation();
  void PlayAtLastFrame(const std::string& name);
  void SetTrigger(const std::string& name);
  bool HasState(const std::string& name);
  bool IsCurrentAnimation(const std::string& name);
  bool IsPlaying(const std::string& name);
  bool IsPlayingLoop(const std::string& name);
  engine::Animator* GetAnimator();

  /* CLIP EVENTS */
  void OnAnimationUpdate(const std::string& eventName);
  void OnAnimationEnd(int value);
  void SetActive(const engine::AnimationEvent& event);
  void PlaySE(const std::string& name);
  void PlayBundledSE(const std::string& name);
  void PlayJingle(const std::string& name);
  void Destroy();

  // "Key:Value,Key:Value": trimmed keys and values; a bad piece is logged and skipped.
  static std::map<std::string, std::string> ParseParameters(std::string_view text);

 protected:
  void on_create() override;
  void on_update() override;
  void on_destroy() override;

 private:
  engine::Routine DisableAnimatorWhenDone(std::string state);
  void Subscribe();

  bool _isForcePlayMode = false;
  std::string forcedState_;  ///< the state a forced play holds on to
  engine::RoutineHandle disableAnimatorJob_;
  engine::Handle<engine::Animator> subscribed_;
  int eventListener_ = 0;
  bool disablePending_ = false;
};

// AnimationTrigger: one of a stage's timed triggers; sets one trigger on several animators at once.
#include <vector>

#include "chart/DoTrigger.h"

class AnimationTrigger : public DoTrigger {
 public:
  std::vector<engine::Handle<engine::Animator>> animators;  ///< weak
  std::string triggerName;

  void Trigger() override;
};
