/*
 * Plays named states on the animator of the same node and turns the clips' events into callbacks.
 * Play() stores the callbacks and starts the state; the animator's on_event list then leads to
 * OnAnimationUpdate() and OnAnimationEnd(), which call them. After an end event with value 0, a
 * routine switches the animator off once its non-looping state has played out, so starting or
 * posing an animation first cancels that routine and switches the animator on again. While a
 * forced play holds, the main Play() returns early.
 */
#include "characters/AnimatorHandler.h"

#include <utility>

#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace {

constexpr const char* TAG = "AnimatorHandler";

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string ObjectName(const engine::Component* c) { return c->node() ? c->node()->name() : std::string(); }

}  // namespace

void AnimatorHandler::on_create() { Subscribe(); }

// Removes the listener from the animator it was added to, which may differ from the one
// GetAnimator() would find now.
void AnimatorHandler::on_destroy() {
  if (engine::Animator* a = subscribed_.get()) a->on_event.remove(eventListener_);
}

// Clip events arrive through the animator's event list; a handler made before its animator
// subscribes on first use.
void AnimatorHandler::Subscribe() {
  engine::Animator* animator = GetAnimator();
  // Keeps one listener per animator; without this test on_update() would add another each frame
  // and a single event would be handled many times.
  if (!animator || subscribed_.get() == animator) return;
  if (engine::Animator* old = subscribed_.get()) old->on_event.remove(eventListener_);
  // The listener holds a handle, not a bare pointer, so an event that comes after this component
  // is gone finds null and returns.
  engine::Handle<AnimatorHandler> self(this);
  eventListener_ = animator->on_event.add([self](const engine::AnimationEvent& e) {
    AnimatorHandler* h = self.get();
    if (!h) return;
    if (e.name == "OnAnimationUpdate") h->OnAnimationUpdate(e.text);
    else if (e.name == "OnAnimationEnd") h->OnAnimationEnd(e.value);
    else if (e.name == "SetActive") h->SetActive(e);
    else if (e.name == "PlaySE") h->PlaySE(e.text);
    else if (e.name == "PlayBundledSE") h->PlayBundledSE(e.text);
    else if (e.name == "PlayJingle") h->PlayJingle(e.text);
  });
  subscribed_ = animator;
}

void AnimatorHandler::on_update() {
  Subscribe();
  if (!_isForcePlayMode) return;
  // A forced play holds only while its own state plays: once it has played out, or anything
  // else has become current, other plays are let through again.
  engine::Animator* animator = GetAnimator();
  if (!animator || !animator->is_in_state(forcedState_) ||
      (!animator->current_state_loops() && animator->normalized_time() >= 1.0f)) {
    _isForcePlayMode = false;
  }
}

/* PLAY */

void AnimatorHandler::Play(const std::string& name, std::function<void(const std::string&)> onUpdate,
                           std::function<void()> onEnd, bool force) {
  // An ignored play drops its callbacks: neither onUpdate nor onEnd will be called.
  if (_isForcePlayMode) {
    engine::log_info(TAG, "_isForcePlayMode is true animationName = " + name + " @ " + ObjectName(this) +
                              " Play calls are ignored.");
    return;
  }
  _isForcePlayMode = force;
  forcedState_ = force ? name : std::string();
  // The warning is all that happens: the older end callback is replaced below and not called.
  if (endCallback && !isEndCallbackCalled)
    engine::log_warning(TAG, "previous callback is not called yet. @ " + ObjectName(this));
  currentAnimationName = name;
  updateCallback = std::move(onUpdate);
  endCallback = std::move(onEnd);
  isEndCallbackCalled = false;
  StopDisableAnimatorJob();
  Subscribe();
  Play(GetAnimator(), name);
}

void AnimatorHandler::Play(const std::string& name, std::function<void()> onEnd, bool force) {
  Play(name, nullptr, std::move(onEnd), force);
}

void AnimatorHandler::Play(const std::string& name, bool force) { Play(name, nullptr, nullptr, force); }

void AnimatorHandler::PlayWithNext(const std::string& name, std::function<void()> next, std::function<void()> onEnd,
                                   bool force) {
  auto onUpdate = [next = std::move(next)](const std::string& eventName) {
    if (eventName == "NEXT" && next) next();
  };
  Play(name, std::move(onUpdate), std::move(onEnd), force);
}

void AnimatorHandler::Play(engine::Animator* animator, const std::string& name) {
  if (!animator) return;
  EnableAnimator(animator, true);
  animator->play(name, 0.0f);
}

/* ENABLING */

void AnimatorHandler::EnableAnimator(engine::Animator* animator, bool enabled) {
  if (!animator) return;
  // The animator may sit on another node, whose own handler could have a switch-off waiting; that
  // one is cancelled, not ours.
  if (engine::Node* n = animator->node())
    if (AnimatorHandler* handler = n->get_component<AnimatorHandler>()) handler->StopDisableAnimatorJob();
  animator->set_enabled(enabled);
}

void AnimatorHandler::EnableAnimator(bool enabled) {
  StopDisableAnimatorJob();
  if (engine::Animator* a = GetAnimator()) a->set_enabled(enabled);
}

// The routine clears disablePending_ when it ends, so stop_routine() is not called for one that
// has finished.
void AnimatorHandler::StopDisableAnimatorJob() {
  if (disablePending_) stop_routine(disableAnimatorJob_);
  disableAnimatorJob_ = {};
  disablePending_ = false;
}

// state is taken by value because a coroutine outlives the call that starts it and a reference
// could dangle.
engine::Routine AnimatorHandler::DisableAnimatorWhenDone(std::string state) {
  while (true) {
    engine::Animator* animator = GetAnimator();
    // Checked anew each frame: once another state is current, the wait ends and the animator stays
    // on.
    if (!animator || !animator->is_in_state(state) || animator->current_state_loops()) break;
    if (animator->normalized_time() >= 1.0f) {
      co_await engine::end_of_frame();
      if (engine::Animator* a = GetAnimator()) a->set_enabled(false);
      break;
    }
    co_await engine::next_frame();
  }
  disablePending_ = false;
}

/* POSITIONING AND QUERIES */

void AnimatorHandler::MoveToLastFrame(const std::string& name) {
  engine::Animator* animator = GetAnimator();
  if (animator && !animator->current_state_loops()) PlayAtLastFrame(name);
}

void AnimatorHandler::MoveToLastFrameOfPrevAnimation() {
  if (!currentAnimationName.empty()) PlayAtLastFrame(currentAnimationName);
}

void AnimatorHandler::PlayAtLastFrame(const std::string& name) {
  EnableAnimator(true);
  // In normalized time 0 is the start of the state and 1 its end, so this shows the final pose.
  if (engine::Animator* a = GetAnimator()) a->play(name, 1.0f);
}

void AnimatorHandler::SetTrigger(const std::string& name) {
  EnableAnimator(true);
  if (engine::Animator* a = GetAnimator()) a->set_trigger(name);
}

bool AnimatorHandler::HasState(const std::string& name) {
  engine::Animator* a = GetAnimator();
  return a && a->controller() && a->controller()->find_state(name) >= 0;
}

bool AnimatorHandler::IsCurrentAnimation(const std::string& name) {
  engine::Animator* a = GetAnimator();
  return a && a->is_in_state(name);
}

bool AnimatorHandler::IsPlaying(const std::string& name) {
  return IsCurrentAnimation(name) && GetAnimator()->normalized_time() < 1.0f;
}

bool AnimatorHandler::IsPlayingLoop(const std::string& name) {
  return IsCurrentAnimation(name) && GetAnimator()->current_state_loops();
}

// The lookup is repeated until it finds an animator, and again once the cached one is gone; the
// result may be null, so callers test it.
engine::Animator* AnimatorHandler::GetAnimator() {
  if (!cachedAnimator && node()) cachedAnimator = node()->get_component<engine::Animator>();
  return cachedAnimator.get();
}

/* CLIP EVENTS */

void AnimatorHandler::OnAnimationUpdate(const std::string& eventName) {
  if (updateCallback) updateCallback(eventName);
}

void AnimatorHandler::OnAnimationEnd(int value) {
  engine::Animator* animator = GetAnimator();
  // Our animator changes state at once, so the layer is never caught between two states.
  if (value == 0 && animator && !animator->current_state_loops()) {
    StopDisableAnimatorJob();
    disablePending_ = true;
    disableAnimatorJob_ = start_routine(DisableAnimatorWhenDone(animator->current_state_name()));
  }
  // The force is lifted before the end callback runs, so that callback can start the next play;
  // otherwise Play() would ignore it.
  if (_isForcePlayMode && animator && animator->is_in_state(forcedState_)) _isForcePlayMode = false;
  if (endCallback && !isEndCallbackCalled) {
    // Set before the call: a Play() inside the callback resets it to false for its own end
    // callback, and setting it afterwards would silence that one.
    isEndCallbackCalled = true;
    // A copy: the callback may start the next play, which replaces endCallback.
    std::function<void()> done = endCallback;
    done();
  }
}

void AnimatorHandler::SetActive(const engine::AnimationEvent& event) {
  const auto parameters = ParseParameters(event.text);
  const auto it = parameters.find("Active");
  if (it == parameters.end()) {
    engine::log_warning(TAG, "Key:Active is not found");
    return;
  }
  if (it->second != "True" && it->second != "False") {
    engine::log_error(TAG, "SetActive string parameter must be Active:True or Active:False");
    return;
  }
  if (engine::Node* n = node()) n->set_active(it->second == "True");
}

void AnimatorHandler::PlaySE(const std::string&) {}
void AnimatorHandler::PlayBundledSE(const std::string&) {}

void AnimatorHandler::PlayJingle(const std::string& name) {
  engine::log_info(TAG, "[PlayJingle] jingleName = " + name);
}

void AnimatorHandler::Destroy() {
  if (engine::Node* n = node()) engine::destroy(n);
}

// "Active:True, Speed:2" gives Active as True and Speed as 2. A piece with no colon or more than
// one is logged and skipped, and a repeated key keeps its last value.
std::map<std::string, std::string> AnimatorHandler::ParseParameters(std::string_view text) {
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  // The <= lets an empty text, or the empty piece after a trailing comma, through once, so it is
  // logged as a format error.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = piece.find(':');
    if (colon == std::string_view::npos || piece.find(':', colon + 1) != std::string_view::npos) {
      engine::log_warning(
          TAG, "Invalid format error: " + std::string(piece) + ". Correct format is 'Key:Value,Key:Value,...'");
      continue;
    }
    out[std::string(Trim(piece.substr(0, colon)))] = std::string(Trim(piece.substr(colon + 1)));
  }
  return out;
}

// The same trigger goes to each animator still alive; an empty handle is passed over.
void AnimationTrigger::Trigger() {
  for (const auto& handle : animators)
    if (engine::Animator* a = handle.get()) a->set_trigger(triggerName);
}
