/*
 * Runs a state machine whose behaviour is found by method name on another component of the same
 * node. Set-up records the enumeration and the owner by name, then fills three tables keyed by
 * state number, which changes and steps look their handlers up in. The binders shared by all
 * machines hold the typed conversions, so a step can fill the tables again from the names alone. A
 * change needs filled tables, so set-up comes first.
 */
#include "core/CustomFSMManager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace {
constexpr const char* TAG = "CustomFSMManager";
}

std::map<std::string, CustomFSMManager::StateBinders, std::less<>>& CustomFSMManager::binders() {
  static std::map<std::string, StateBinders, std::less<>> all;
  return all;
}

/* HANDLER LOOKUP */

MethodRef CustomFSMManager::GetMethodRecursive(engine::Object* target, const std::string& name) {
  return Reflection::findInstanceMethod(target, name);
}

std::any CustomFSMManager::CreateDelegate(std::type_index shape, engine::Object* target, const std::string& name) {
  const MethodRef found = GetMethodRecursive(target, name);
  if (!found) return {};
  // The caller's any_cast succeeds only on the exact function type, so a mismatch is reported here
  // instead of coming out there as a silent null.
  if (found.method->shape != shape) {
    // No run-time stack to print; the binding's own trail says where the mismatch is.
    const std::string trace = "(cannot bind " + found.declaringType->fullName + "::" + name + ", a " +
                              found.method->shapeText + ", as a " + demangled_type_name(shape.name()) +
                              ")\n  at CustomFSMManager::CreateDelegate\n  at " + found.declaringType->fullName +
                              "::" + name;
    engine::log_error(TAG, "CustomFSMManager::CreateDelegate method not compatible " + name + " " + trace);
    return {};
  }
  return found.method->bind(found.self, engine::Handle<engine::Object>(target));
}

/* SET-UP */

void CustomFSMManager::setUp(const std::string& stateTypeName, const TypeInfo& owner, bool autoUpdate) {
  fsmName_ = owner.name + "FSM";
  ownerTypeName_ = owner.fullName;
  stateTypeName_ = stateTypeName;
  autoUpdate_ = autoUpdate;
  currentStateValue_.reset();
  if (const EnumInfo* states = Reflection::findEnum(stateTypeName_); states && !states->values.empty()) {
    // The value list runs in ascending order of the numbers taken as unsigned, so negative
    // values come last; the machine starts at its first entry.
    auto first = std::min_element(states->values.begin(), states->values.end(), [](const auto& a, const auto& b) {
      // For values -1, 0 and 2, the -1 counts as 4294967295, so 0 comes first.
      return static_cast<uint32_t>(a.number) < static_cast<uint32_t>(b.number);
    });
    currentStateValue_ = static_cast<int32_t>(first->number);
  }
  // The state number starts at 0 whatever the first value is: the key of the first exit handler.
  state_ = 0;
  missingStateReported_ = false;
  buildTables();
  // Empty tables were already reported by buildTables, so this speaks only of filled ones without
  // a key 0.
  if (!enterHandlers_.empty() && !enterHandlers_.contains(0))
    engine::log_error(TAG,
                      fsmName_ + ": " + stateTypeName_ +
                          " has no value 0, so the machine starts in no state; its first change runs no exit handler");
}

void CustomFSMManager::buildTables() {
  // Cleared before the checks, so each early return below leaves all three tables empty, which
  // change() refuses and step() reports.
  enterHandlers_.clear();
  exitHandlers_.clear();
  updateHandlers_.clear();
  const EnumInfo* states = Reflection::findEnum(stateTypeName_);
  const TypeInfo* owner = Reflection::findType(ownerTypeName_);
  auto binder = binders().find(stateTypeName_);
  if (!states || !owner || binder == binders().end()) {
    engine::log_error(TAG,
                      "the machine on " + node()->describe() + " is not set up: call Initialize<State, Owner>() first");
    return;
  }
  engine::Component* target = owner->findOnNode ? owner->findOnNode(*node()) : nullptr;
  if (!target) {
    engine::log_error(TAG, fsmName_ + ": no " + owner->name + " on " + node()->describe() +
                               "; the owner must be on the machine's own scene object. The machine has no handlers");
    return;
  }
  std::vector<EnumValueInfo> values = states->values;
  std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
    return static_cast<uint32_t>(a.number) < static_cast<uint32_t>(b.number);
  });
  // The cast picks one of the two Noop overloads.
  const EnterHandler noopEnter = static_cast<void (*)(int32_t, const FsmParams*)>(&CustomFSMManager::Noop);
  const UpdateHandler noopUpdate = static_cast<bool (*)(float)>(&CustomFSMManager::Noop);
  // Each number gets an entry in all three tables, so finding it in one is enough. Two names with
  // the same number share a key, and the later one in the list replaces all three handlers, even
  // with no-ops.
  for (const EnumValueInfo& v : values) {
    const int32_t key = static_cast<int32_t>(v.number);
    EnterHandler enter = binder->second.enter(target, "StateMachineEnter_" + v.name);
    enterHandlers_[key] = enter ? std::move(enter) : noopEnter;
    ExitHandler exit = binder->second.exit(target, "StateMachineExit_" + v.name);
    exitHandlers_[key] = exit ? std::move(exit) : ExitHandler(noopEnter);
    UpdateHandler update = CreateDelegate<bool(float)>(target, "StateMachineUpdate_" + v.name);
    updateHandlers_[key] = update ? std::move(update) : noopUpdate;
  }
}

/* CHANGES AND STEPS */

void CustomFSMManager::change(const std::string& typeName, int32_t number, const FsmParams* params) {
  if (enterHandlers_.empty()) {
    engine::log_error(TAG, "StateMachineChange on " + node()->describe() +
                               ": the machine has no handlers (Initialize it first, with its owner on the same "
                               "scene object); the state stays as it is");
    return;
  }
  if (typeName != stateTypeName_) {
    engine::log_error(TAG, fsmName_ + ": StateMachineChange to a " + typeName + " value, but the states are " +
                               stateTypeName_ + "; the state stays " + std::to_string(state_));
    return;
  }
  if (!enterHandlers_.contains(number)) {
    engine::log_error(TAG, fsmName_ + ": " + stateTypeName_ + " has no state numbered " + std::to_string(number) +
                               "; the state stays " + std::to_string(state_));
    return;
  }
  // Handlers are copied before they run: one may change state or set the machine up again,
  // which rebuilds the tables under it.
  if (auto exit = exitHandlers_.find(state_); exit != exitHandlers_.end()) {
    // The state fields still hold the old state while this runs, so a change made inside the exit
    // handler leaves from that same state.
    ExitHandler run = exit->second;
    run(number, params);
  }
  // Read after the exit handler, so it includes any change made there. With values 1 and 2 only,
  // set-up leaves 1 here and 0 in state_, so a first change to 2 runs no exit handler and passes 1
  // as the previous state.
  const int32_t previous = currentStateValue_.value_or(0);
  currentStateValue_ = number;
  state_ = number;
  currentStateTime_ = 0;
  missingStateReported_ = false;
  // Looked up only now, since the exit handler may have rebuilt the tables. The fields are already
  // updated, so an enter handler can change state again and that later state stands.
  if (auto enter = enterHandlers_.find(state_); enter != enterHandlers_.end()) {
    EnterHandler run = enter->second;
    run(previous, params);
  }
}

void CustomFSMManager::step(float dt) {
  if (!updateHandlers_.contains(state_)) {
    // Build again once: the owner may have arrived since. After that a state without handlers
    // is reported once and then skipped, rather than rebuilt and logged every frame.
    if (missingStateReported_) return;
    // Set-up and each successful change clear the flag, which allows one more rebuild.
    buildTables();
    if (!updateHandlers_.contains(state_)) {
      missingStateReported_ = true;
      engine::log_error(TAG, (fsmName_.empty() ? node()->describe() : fsmName_) + ": state " + std::to_string(state_) +
                                 " has no handlers; the machine does not step until it changes to a known state");
      return;
    }
  }
  // Copied for the same reason as in change().
  UpdateHandler run = updateHandlers_.at(state_);
  // The time goes to whichever state is current after the handler. If it changes state during a
  // 0.5 second step and returns false, the new state's time is 0.5, not 0.
  if (!run(dt)) currentStateTime_ += dt;
}

void CustomFSMManager::StateMachineUpdate(float dt) {
  // Does nothing on an auto-updating machine, so an owner's call cannot step it twice in a frame.
  if (!autoUpdate_) step(dt);
}

void CustomFSMManager::on_update() {
  // autoUpdate_ is false until set-up, so a machine not yet initialized does not step itself.
  if (!stopUpdate_ && autoUpdate_) step(engine::game_clock().delta_time());
}
