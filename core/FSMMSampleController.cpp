/*
 * Publishes the state handlers under string names and, on start, gives the component's node a
 * state machine that begins in Start.
 */
#include "core/FSMMSampleController.h"

#include "engine/scene/node.h"

void FSMMSampleController::Reflect(Reflection::TypeBuilder<FSMMSampleController>& t) {
  using S = FSMMSampleController;
  t.base<engine::Component>();
  // Each string is separate from the member pointer beside it, so the compiler won't notice a
  // mismatch; renaming a handler means changing both.
  t.method("StateMachineEnter_Start", &S::StateMachineEnter_Start)
      .method("StateMachineUpdate_Start", &S::StateMachineUpdate_Start)
      .method("StateMachineExit_Start", &S::StateMachineExit_Start)
      .method("StateMachineEnter_Playing", &S::StateMachineEnter_Playing)
      .method("StateMachineUpdate_Playing", &S::StateMachineUpdate_Playing)
      .method("StateMachineExit_Playing", &S::StateMachineExit_Playing)
      .method("StateMachineEnter_Pause", &S::StateMachineEnter_Pause)
      .method("StateMachineUpdate_Pause", &S::StateMachineUpdate_Pause)
      .method("StateMachineExit_Pause", &S::StateMachineExit_Pause)
      .method("StateMachineEnter_Result", &S::StateMachineEnter_Result)
      .method("StateMachineUpdate_Result", &S::StateMachineUpdate_Result)
      .method("StateMachineExit_Result", &S::StateMachineExit_Result);
}

void FSMMSampleController::on_start() {
  CustomFSMManager* machine = node()->add_component<CustomFSMManager>();
  fsm = engine::Handle<CustomFSMManager>(machine);
  // Set-up comes before the first change of state, since it tells the machine which enum and owner
  // type it works with.
  machine->Initialize<SampleState, FSMMSampleController>(false);
  machine->StateMachineChange(SampleState::Start, nullptr);
}
