// Component's routine calls live apart from component.cpp: they need the running engine.
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"

namespace engine {

Component::~Component() {
  if (first_routine_ && routine_scheduler_) routine_scheduler_->stop_all(this);
}

RoutineHandle Component::start_routine(Routine routine) {
  Engine* e = Engine::current();
  if (!e) {
    log_error("routine", "start_routine: no engine is running");
    return {};
  }
  return e->routines().start(std::move(routine), this);
}

void Component::stop_routine(RoutineHandle handle) {
  if (routine_scheduler_) {
    routine_scheduler_->stop(handle);
  } else if (Engine* e = Engine::current()) {
    e->routines().stop(handle);
  }
}

void Component::stop_all_routines() {
  // Nothing to look up for a component that owns no routine (most of them, at every disable).
  if (first_routine_ && routine_scheduler_) routine_scheduler_->stop_all(this);
}

}  // namespace engine
