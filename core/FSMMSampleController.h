#pragma once
// FSMMSampleController: the sample owner of a CustomFSMManager. On start it adds a machine to its
// own scene object, sets it up for SampleState without auto-update and changes to Start, where it
// rests: the sample never steps its machine. Its handlers show how an owner publishes them and
// do nothing.
#include <array>
#include <cstdint>

#include "core/CustomFSMManager.h"
#include "core/Reflection.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class FSMMSampleController : public engine::Component {
 public:
  enum class SampleState : int32_t { Start = 0, Playing = 1, Pause = 2, Result = 3 };

  engine::Handle<CustomFSMManager> fsm;  ///< weak: the machine lives on the same scene object

  // Publishes the handlers by name for the machine.
  static void Reflect(Reflection::TypeBuilder<FSMMSampleController>& t);

 protected:
  void on_start() override;

 private:
  void StateMachineEnter_Start(SampleState, const FsmParams*) {}
  bool StateMachineUpdate_Start(float) { return false; }
  void StateMachineExit_Start(SampleState, const FsmParams*) {}
  void StateMachineEnter_Playing(SampleState, const FsmParams*) {}
  bool StateMachineUpdate_Playing(float) { return false; }
  void StateMachineExit_Playing(SampleState, const FsmParams*) {}
  void StateMachineEnter_Pause(SampleState, const FsmParams*) {}
  bool StateMachineUpdate_Pause(float) { return false; }
  void StateMachineExit_Pause(SampleState, const FsmParams*) {}
  void StateMachineEnter_Result(SampleState, const FsmParams*) {}
  bool StateMachineUpdate_Result(float) { return false; }
  void StateMachineExit_Result(SampleState, const FsmParams*) {}
};

template <>
struct EnumTraits<FSMMSampleController::SampleState> {
  using E = FSMMSampleController::SampleState;
  static constexpr std::array values{EnumEntry<E>{"Start", E::Start}, EnumEntry<E>{"Playing", E::Playing},
                                     EnumEntry<E>{"Pause", E::Pause}, EnumEntry<E>{"Result", E::Result}};
};
