#pragma once
// CustomFSMManager: a finite-state machine run for another component on the same scene object,
// its owner. The states are the values of an enumeration (32-bit underlying type) described by
// EnumTraits; each state's behaviour is up to three handlers the owner publishes by name through
// Reflection (see Reflection.h), found when the machine is set up:
//   "StateMachineEnter_" + state name   void(E previous, const FsmParams* params)
//   "StateMachineExit_" + state name    void(E next, const FsmParams* params)
//   "StateMachineUpdate_" + state name  bool(float dt); true holds currentStateTime for that step
// A handler the owner lacks does nothing; one of the wrong shape is logged and does nothing.
//
// Use: the owner adds the machine to its own scene object, calls Initialize<E, Owner>(autoUpdate),
// then StateMachineChange() for its first real state. With autoUpdate the machine steps itself
// each frame (unless SetStopUpdate(true)); otherwise the owner calls StateMachineUpdate(dt).
// Initialize puts the machine in state number 0 with no handler run, so the first change runs
// the exit handler of state 0.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "core/Reflection.h"
#include "engine/scene/component.h"

// Named parameters handed to enter and exit handlers; handlers get nullptr when none are given.
// A type of its own (not an alias) so that shapes in messages read "FsmParams".
struct FsmParams : std::map<std::string, std::any> {
  using std::map<std::string, std::any>::map;
};

class CustomFSMManager : public engine::Component {
 public:
  // The tables' handlers, with the state given by number.
  using EnterHandler = std::function<void(int32_t previousState, const FsmParams* params)>;
  using ExitHandler = std::function<void(int32_t nextState, const FsmParams* params)>;
  using UpdateHandler = std::function<bool(float dt)>;

  /* SET-UP AND CHANGES */

  // Sets the machine up for enumeration E and owner type Owner (a component on this scene
  // object, describing itself for Reflection). Runs no handler. A missing owner is logged and
  // leaves the machine without handlers.
  template <class E, class Owner>
  void Initialize(bool autoUpdate);

  // Runs the current state's exit handler (given `newState`), moves to `newState` with its time
  // at 0, then runs the new state's enter handler (given the previous state). A state the tables
  // do not know (another enumeration, a number outside E, a machine not set up) is logged and
  // changes nothing. Changing to the current state runs its exit and enter handlers again.
  template <class E>
  void StateMachineChange(E newState, const FsmParams* params = nullptr);

  // One step of `dt` seconds; only when autoUpdate is false (stopUpdate is not consulted).
  void StateMachineUpdate(float dt);
  // True skips the per-frame step of an auto-updating machine.
  void SetStopUpdate(bool stop) { stopUpdate_ = stop; }

  /* READING */

  const std::string& fsmName() const { return fsmName_; }
  // The current state as a value of E; nullopt before Initialize or when E is not the machine's.
  template <class E>
  std::optional<E> currentStateValue() const;
  int32_t state() const { return state_; }  ///< number of the current state: the table key
  float currentStateTime() const { return currentStateTime_; }
  bool autoUpdate() const { return autoUpdate_; }
  bool stopUpdate() const { return stopUpdate_; }
  const std::string& stateTypeName() const { return stateTypeName_; }
  const std::string& ownerTypeName() const { return ownerTypeName_; }
  size_t handlerCount() const { return enterHandlers_.size(); }  ///< states in the tables

  /* HANDLER LOOKUP */

  // The instance method of that name, from the target's run-time class up its bases; none when
  // no class declares one (static methods do not count).
  static MethodRef GetMethodRecursive(engine::Object* target, const std::string& name);
  // The method bound to the target as a std::function of `shape` (in the std::any), or an empty
  // std::any: silently when there is no such method, with a logged error when its shape differs.
  static std::any CreateDelegate(std::type_index shape, engine::Object* target, const std::string& name);
  template <class Shape>
  static std::function<Shape> CreateDelegate(engine::Object* target, const std::string& name);

  // The do-nothing handlers: update returns false, enter and exit do nothing.
  static bool Noop(float) { return false; }
  static void Noop(int32_t, const FsmParams*) {}

 protected:
  void on_update() override;

 private:
  // Binds the enter and exit handlers of one enumeration; kept per enumeration name so the tables
  // can be built again from the names alone.
  struct StateBinders {
    std::function<EnterHandler(engine::Object* target, const std::string& name)> enter;
    std::function<ExitHandler(engine::Object* target, const std::string& name)> exit;
  };
  static std::map<std::string, StateBinders, std::less<>>& binders();

  void setUp(const std::string& stateTypeName, const TypeInfo& owner, bool autoUpdate);
  void buildTables();
  void change(const std::string& typeName, int32_t number, const FsmParams* params);
  void step(float dt);

  std::string fsmName_;
  std::optional<int32_t> currentStateValue_;  ///< number of the current value; none before Initialize
  int32_t state_ = 0;
  float currentStateTime_ = 0;
  bool autoUpdate_ = false;
  std::map<int32_t, EnterHandler> enterHandlers_;
  std::map<int32_t, ExitHandler> exitHandlers_;
  std::map<int32_t, UpdateHandler> updateHandlers_;
  bool stopUpdate_ = false;
  std::string stateTypeName_;
  std::string ownerTypeName_;
  bool missingStateReported_ = false;  ///< one error per state that has no handlers, not one a frame
};

template <class E, class Owner>
void CustomFSMManager::Initialize(bool autoUpdate) {
  static_assert(std::is_enum_v<E>, "the states are the values of an enumeration");
  static_assert(sizeof(std::underlying_type_t<E>) == 4 && std::is_signed_v<std::underlying_type_t<E>>,
                "a state enumeration has a 32-bit integer underlying type");
  static_assert(std::is_base_of_v<engine::Component, Owner>, "the owner is a component");
  const EnumInfo& states = Reflection::enumeration<E>();
  binders().try_emplace(states.fullName,
                        StateBinders{[](engine::Object* target, const std::string& name) -> EnterHandler {
                                       auto bound = CreateDelegate<void(E, const FsmParams*)>(target, name);
                                       if (!bound) return nullptr;
                                       return [bound](int32_t previous, const FsmParams* params) {
                                         bound(static_cast<E>(previous), params);
                                       };
                                     },
                                     [](engine::Object* target, const std::string& name) -> ExitHandler {
                                       auto bound = CreateDelegate<void(E, const FsmParams*)>(target, name);
                                       if (!bound) return nullptr;
                                       return [bound](int32_t next, const FsmParams* params) {
                                         bound(static_cast<E>(next), params);
                                       };
                                     }});
  setUp(states.fullName, Reflection::type<Owner>(), autoUpdate);
}

template <class E>
void CustomFSMManager::StateMachineChange(E newState, const FsmParams* params) {
  static_assert(std::is_enum_v<E> && sizeof(std::underlying_type_t<E>) == 4,
                "a state enumeration has a 32-bit integer underlying type");
  change(full_type_name_of<E>(), static_cast<int32_t>(newState), params);
}

template <class E>
std::optional<E> CustomFSMManager::currentStateValue() const {
  if (!currentStateValue_ || full_type_name_of<E>() != stateTypeName_) return std::nullopt;
  return static_cast<E>(*currentStateValue_);
}

template <class Shape>
std::function<Shape> CustomFSMManager::CreateDelegate(engine::Object* target, const std::string& name) {
  std::any bound = CreateDelegate(std::type_index(typeid(Shape)), target, name);
  if (auto* fn = std::any_cast<std::function<Shape>>(&bound)) return *fn;
  return nullptr;
}
