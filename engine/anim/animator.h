#pragma once
// Animator: a small animation state machine that flips a SpriteRenderer's sprite through
// frame-sequence clips.
//
// The shape lives in an AnimatorController, shared read-only between every animator that uses it
// (a map template builds one per character and hands the same one to each copy):
//   clips        frame sequences: sprites, frames per second, loop flag, per-frame events
//   states       a clip, a speed, optionally a float parameter the speed is multiplied by, and
//                the state to go to when a one-shot clip has played to its end
//   transitions  on a trigger, from one state (or from any state) to a target state
//   parameters   declared by name: triggers and floats; only declared names can be set
//
// Each frame (on_update) the animator first takes the first transition whose trigger is set,
// from any state before the current state's own (the trigger is used up, the target starts
// from its first frame, a state may restart itself); otherwise it advances the current state by
// the scaled frame time times the state's speed, fires the events of every frame it enters and,
// at the end of a one-shot clip, moves to the state's `next` or holds the last frame. The
// picture changes at once when a state starts, so a sprite is never blank after creation.
// On every enable the animator starts over in the default state with no trigger set; float
// parameters keep their values. Triggers set in a frame are seen by the next update.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/listeners.h"

namespace engine {

/* ASSETS */
// A callback point of a clip: raised when playback enters frame `frame` (0-based).
struct AnimationEvent {
  int frame = 0;
  std::string name;  ///< what the receiver does, e.g. "OnAnimationEnd"
  std::string text;  ///< its text argument
  int value = 0;     ///< its number argument
};

struct AnimationClip {
  std::string name;
  std::vector<Sprite> frames;
  float fps = 12;  ///< frames per second; 0 or less holds the first frame
  bool loop = true;
  std::vector<AnimationEvent> events;

  // Seconds of one pass: frame count / fps; 0 for an empty clip or a bad fps.
  float length() const;
};

struct AnimatorState {
  std::string name;
  int clip = -1;                ///< index into the controller's clips; -1: no picture change
  float speed = 1;              ///< playback rate; negative values count as 0
  std::string speed_parameter;  ///< a float parameter multiplying `speed`; empty: none
  std::string next;             ///< where a one-shot clip goes at its end; empty: hold the last frame
};

struct AnimatorTransition {
  std::string from;     ///< the state it leaves; empty: any state
  std::string trigger;  ///< the trigger that fires it
  std::string to;       ///< the state it enters
};

enum class AnimatorParameterKind { TRIGGER, FLOAT };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::TRIGGER;
  float default_float = 0;
};

struct AnimatorController {
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimatorParameter> parameters;
  std::string default_state;  ///< empty: the first state

  // Index of the state or clip of that name, or -1.
  int find_state(std::string_view name) const;
  int find_clip(std::string_view name) const;
  // Adds a clip and returns its index.
  int add_clip(AnimationClip clip);
  // Declares a trigger / a float parameter (again is harmless).
  void add_trigger(std::string name);
  void add_float(std::string name, float default_value = 0);
};

/* COMPONENT */
class Animator : public Component {
 public:
  Handle<SpriteRenderer> target;  ///< weak: the drawn sprite; when unset, the one on this node (looked up until found)

  /* CONTROLLER */
  // Installs the controller and starts its default state; nullptr leaves the animator idle.
  void set_controller(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  /* PARAMETERS (undeclared names or the wrong kind: logged warning, nothing changes) */
  // Whether the controller declares a parameter of exactly this name (any kind).
  bool has_parameter(std::string_view name) const;
  // The declared parameters in declared order; empty without a controller.
  const std::vector<AnimatorParameter>& parameters() const;
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  // Whether the trigger is set and not yet used by a transition.
  bool get_trigger(std::string_view name) const;
  void set_float(std::string_view name, float value);
  // The float's value; 0 when it is not declared.
  float get_float(std::string_view name) const;

  /* STATES */
  // Starts a state at once at `normalized_time` (0 start, 1 end of one pass). False (logged) when unknown.
  bool play(std::string_view state, float normalized_time = 0);
  // The current state's name; empty without a controller or states.
  const std::string& current_state_name() const;
  bool is_in_state(std::string_view name) const { return current_state_name() == name; }
  // Passes played of the current clip (1 = one pass); keeps growing while a clip loops.
  float normalized_time() const;
  bool current_state_loops() const;
  // The current state's effective rate: its speed times its speed parameter; 0 without a state.
  float current_state_speed() const;

  /* CLIPS */
  // Seconds of one pass of a clip of the controller; 0 when there is no such clip.
  float clip_length(int index) const;
  float clip_length(std::string_view name) const;
  float first_clip_length() const { return clip_length(0); }
  // The frame index of the current clip now shown; -1 when none.
  int current_frame() const { return frame_; }

  /* EVENTS */
  // Raised for each event of the current clip as playback enters its frame.
  Listeners<const AnimationEvent&> on_event;

 protected:
  void on_create() override;
  void on_enable() override;
  void on_update() override;

 private:
  const AnimatorParameter* find_parameter(std::string_view name, AnimatorParameterKind kind, bool warn) const;
  int parameter_index(std::string_view name) const;
  void enter_state(int state, float normalized_time);
  bool take_transition();
  void advance(float seconds);
  // Shows frame `frame` of the current clip and raises the events of the frames entered.
  void show_frame(int frame, bool raise_events);
  const AnimationClip* current_clip() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> floats_;   ///< per declared parameter
  std::vector<bool> triggers_;  ///< per declared parameter
  int state_ = -1;
  float time_ = 0;  ///< seconds into the current state's clip (not wrapped)
  int frame_ = -1;
  int frames_entered_ = 0;  ///< frames of the current state entered so far, across loops
};

}  // namespace engine
