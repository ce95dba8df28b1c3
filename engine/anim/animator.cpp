/*
 * Runs a state machine whose playback position is state_, time_, frame_ and frames_entered_, set
 * together by enter_state. Installing a controller, enabling, play, a transition and the end of a
 * one-shot clip all go through enter_state, which shows the starting picture and raises its events
 * at once. on_update then either takes one transition or advances the time, and the frames reached
 * go through show_frame, which writes the sprite and raises on_event. floats_ and triggers_ run
 * parallel to the controller's parameters, so that list must keep its length and order while the
 * controller is installed.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
constexpr const char* TAG = "anim";
// Returned by reference when there is no current state, so it has to outlive the call.
const std::string EMPTY_NAME;
const std::vector<AnimatorParameter> NO_PARAMETERS;
}  // namespace

/* ASSETS */

float AnimationClip::length() const {
  // Written as a negation so that a NaN rate also gives 0. For example, 6 frames at 12 fps last
  // 0.5 seconds.
  if (frames.empty() || !(fps > 0)) return 0;
  return static_cast<float>(frames.size()) / fps;
}

// With duplicate names the first one declared wins.
int AnimatorController::find_state(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::find_clip(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::add_clip(AnimationClip clip) {
  clips.push_back(std::move(clip));
  return static_cast<int>(clips.size()) - 1;
}

// A name already declared as a float also counts as taken and stays a float.
void AnimatorController::add_trigger(std::string name) {
  for (const auto& p : parameters)
    if (p.name == name) return;
  parameters.push_back({std::move(name), AnimatorParameterKind::TRIGGER, 0});
}

void AnimatorController::add_float(std::string name, float default_value) {
  for (const auto& p : parameters)
    if (p.name == name) return;
  parameters.push_back({std::move(name), AnimatorParameterKind::FLOAT, default_value});
}

/* CONTROLLER */

void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  floats_.clear();
  triggers_.clear();
  state_ = -1;
  frame_ = -1;
  if (!controller_) return;
  for (const auto& p : controller_->parameters) {
    // Each parameter gets a slot in both lists, whatever its kind, so one index serves floats_ and
    // triggers_.
    floats_.push_back(p.default_float);
    triggers_.push_back(false);
  }
  int start = controller_->default_state.empty() ? 0 : controller_->find_state(controller_->default_state);
  if (start < 0) {
    log_warning(TAG, "default state \"" + controller_->default_state + "\" not found on " +
                         (node() ? node()->describe() : std::string("an animator")) + "; starting the first state");
    start = 0;
  }
  // Without states, state_ stays -1 and on_update does nothing.
  if (!controller_->states.empty()) enter_state(start, 0);
}

void Animator::on_create() {
  if (!target) target = node()->get_component<SpriteRenderer>();
}

void Animator::on_enable() {
  // Shown again, an animation plays from its beginning: a start animation that is switched on
  // for each round must not resume where its last showing ended.
  if (!controller_ || controller_->states.empty()) return;
  std::fill(triggers_.begin(), triggers_.end(), false);
  int start = controller_->default_state.empty() ? 0 : controller_->find_state(controller_->default_state);
  // A default state that is not found gives -1, which becomes the first state; set_controller has
  // already logged it.
  enter_state(std::max(start, 0), 0);
}

/* PARAMETERS */

int Animator::parameter_index(std::string_view name) const {
  if (!controller_) return -1;
  const auto& ps = controller_->parameters;
  for (size_t i = 0; i < ps.size(); ++i)
    if (ps[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimatorParameter* Animator::find_parameter(std::string_view name, AnimatorParameterKind kind, bool warn) const {
  const int i = parameter_index(name);
  // The index is tested first: without a controller it is -1, and controller_ is then never
  // dereferenced.
  if (i < 0 || controller_->parameters[i].kind != kind) {
    if (warn)
      log_warning(TAG, "parameter \"" + std::string(name) + "\" is not a declared " +
                           (kind == AnimatorParameterKind::TRIGGER ? "trigger" : "float") + " on " +
                           (node() ? node()->describe() : std::string("an animator")) + "; ask has_parameter() first");
    return nullptr;
  }
  return &controller_->parameters[i];
}

bool Animator::has_parameter(std::string_view name) const { return parameter_index(name) >= 0; }

const std::vector<AnimatorParameter>& Animator::parameters() const {
  return controller_ ? controller_->parameters : NO_PARAMETERS;
}

void Animator::set_trigger(std::string_view name) {
  if (find_parameter(name, AnimatorParameterKind::TRIGGER, true)) triggers_[parameter_index(name)] = true;
}

void Animator::reset_trigger(std::string_view name) {
  if (find_parameter(name, AnimatorParameterKind::TRIGGER, true)) triggers_[parameter_index(name)] = false;
}

bool Animator::get_trigger(std::string_view name) const {
  // Reading passes warn = false, so asking for an undeclared name is silent, unlike setting one.
  if (!find_parameter(name, AnimatorParameterKind::TRIGGER, false)) return false;
  return triggers_[parameter_index(name)];
}

void Animator::set_float(std::string_view name, float value) {
  if (find_parameter(name, AnimatorParameterKind::FLOAT, true)) floats_[parameter_index(name)] = value;
}

float Animator::get_float(std::string_view name) const {
  if (!find_parameter(name, AnimatorParameterKind::FLOAT, false)) return 0;
  return floats_[parameter_index(name)];
}

/* STATES */

bool Animator::play(std::string_view state, float normalized_time) {
  const int s = controller_ ? controller_->find_state(state) : -1;
  if (s < 0) {
    log_warning(TAG, "no state \"" + std::string(state) + "\" to play on " +
                         (node() ? node()->describe() : std::string("an animator")));
    return false;
  }
  enter_state(s, normalized_time);
  return true;
}

const std::string& Animator::current_state_name() const {
  if (!controller_ || state_ < 0) return EMPTY_NAME;
  return controller_->states[state_].name;
}

const AnimationClip* Animator::current_clip() const {
  if (!controller_ || state_ < 0) return nullptr;
  const int c = controller_->states[state_].clip;
  if (c < 0 || c >= static_cast<int>(controller_->clips.size())) return nullptr;
  return &controller_->clips[c];
}

float Animator::normalized_time() const {
  const AnimationClip* clip = current_clip();
  if (!clip || clip->length() <= 0) return 0;
  // time_ is not wrapped, so 1.5 seconds into a looping 0.5 second clip gives 3.
  return time_ / clip->length();
}

bool Animator::current_state_loops() const {
  const AnimationClip* clip = current_clip();
  return clip && clip->loop;
}

float Animator::current_state_speed() const {
  if (!controller_ || state_ < 0) return 0;
  const AnimatorState& s = controller_->states[state_];
  float speed = s.speed;
  if (!s.speed_parameter.empty()) {
    const int i = parameter_index(s.speed_parameter);
    // A speed parameter that is undeclared or not a float is ignored, leaving the state's own
    // speed.
    if (i >= 0 && controller_->parameters[i].kind == AnimatorParameterKind::FLOAT) speed *= floats_[i];
  }
  // A negative or broken rate would run a clip backwards or poison its time: hold instead.
  if (!std::isfinite(speed) || speed < 0) return 0;
  return speed;
}

/* CLIPS */

float Animator::clip_length(int index) const {
  if (!controller_ || index < 0 || index >= static_cast<int>(controller_->clips.size())) return 0;
  return controller_->clips[index].length();
}

float Animator::clip_length(std::string_view name) const {
  return controller_ ? clip_length(controller_->find_clip(name)) : 0;
}

/* PLAYBACK */

void Animator::enter_state(int state, float normalized_time) {
  // Must be set before current_clip() is called, which looks up the clip through state_.
  state_ = state;
  frame_ = -1;
  frames_entered_ = 0;
  const AnimationClip* clip = current_clip();
  time_ = clip ? std::max(0.0f, normalized_time) * clip->length() : 0;
  if (!clip || clip->frames.empty()) return;
  const int n = static_cast<int>(clip->frames.size());
  // Play at normalized time 1 of a 12-frame, 12 fps clip reaches 12. A one-shot is cut to 11, its
  // last frame; a loop shows 12 % 12 = 0, the first frame of its next pass.
  int reached = clip->fps > 0 ? static_cast<int>(std::floor(time_ * clip->fps)) : 0;
  if (!clip->loop) reached = std::min(reached, n - 1);
  // Starting part-way (play at normalized time 1) shows that frame without replaying earlier events.
  frames_entered_ = reached + 1;
  show_frame(reached % n, true);
}

bool Animator::take_transition() {
  const auto& ts = controller_->transitions;
  const std::string& current = current_state_name();
  // Transitions from any state come first, then the current state's own, each in declared order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : ts) {
      if (pass == 0 ? !t.from.empty() : t.from != current) continue;
      const int p = parameter_index(t.trigger);
      // Slots of float parameters are never set, so a transition naming one cannot fire.
      if (p < 0 || !triggers_[p]) continue;
      const int to = controller_->find_state(t.to);
      // A transition to an unknown state is passed over and its trigger stays set.
      if (to < 0) continue;
      // Cleared before the state is entered, because entering raises events and a handler may set
      // the same trigger again. Other triggers stay set for later updates.
      triggers_[p] = false;
      enter_state(to, 0);
      return true;
    }
  }
  return false;
}

void Animator::advance(float seconds) {
  const AnimationClip* clip = current_clip();
  if (!clip || clip->frames.empty() || clip->length() <= 0) return;
  time_ += seconds * current_state_speed();
  const int n = static_cast<int>(clip->frames.size());
  // The first frame counts as reached at time 0: at 10 fps, 0.25 seconds gives floor(2.5) + 1 = 3
  // frames.
  const int entered = static_cast<int>(std::floor(time_ * clip->fps)) + 1;  // frames reached so far
  if (clip->loop) {
    // One long frame passes at most one loop's worth of frames, so a stall cannot flood events.
    const int first = std::max(frames_entered_ + 1, entered - n + 1);
    // With 4 frames, 2 entered and 11 now reached, first is max(3, 8) = 8, so counts 8 to 11 show
    // frames 3, 0, 1, 2 and the skipped ones raise nothing.
    for (int f = first; f <= entered; ++f) show_frame((f - 1) % n, true);
    frames_entered_ = std::max(frames_entered_, entered);
    return;
  }
  // The cap at n means each frame of a one-shot is entered at most once, however far time_ runs
  // past the end.
  for (int f = frames_entered_ + 1; f <= std::min(entered, n); ++f) show_frame(f - 1, true);
  frames_entered_ = std::max(frames_entered_, std::min(entered, n));
  if (time_ >= clip->length()) {
    const std::string& next = controller_->states[state_].next;
    if (next.empty()) return;  // hold the last frame
    const int to = controller_->find_state(next);
    // The next state starts at 0; time played beyond the end is not carried over. A `next` that
    // names no state holds the last frame.
    if (to >= 0) enter_state(to, 0);
  }
}

void Animator::show_frame(int frame, bool raise_events) {
  const AnimationClip* clip = current_clip();
  if (!clip || frame < 0 || frame >= static_cast<int>(clip->frames.size())) return;
  SpriteRenderer* sr = target.get();
  if (!sr && node()) {
    // The sprite may have been added after the animator: look again rather than draw nothing.
    sr = node()->get_component<SpriteRenderer>();
    target = sr;
    // Forgetting the shown frame makes the test below write the sprite to the newly found
    // renderer, even if the frame number is unchanged.
    if (sr) frame_ = -1;
  }
  if (sr && frame != frame_) sr->sprite = clip->frames[frame];
  // Recorded before the events go out, so a handler that asks current_frame() gets the frame that
  // raised its event.
  frame_ = frame;
  if (!raise_events) return;
  for (const AnimationEvent& e : clip->events)
    if (e.frame == frame) on_event.invoke(e);
}

void Animator::on_update() {
  if (!controller_ || state_ < 0) return;
  // A state entered by a transition does not advance in the same update, so its first frame is not
  // shortened by time that passed before it.
  if (take_transition()) return;
  advance(game_clock().delta_time());
}

}  // namespace engine
