/*
 * Passes the routine by move through three calls into a wrapper coroutine, which runs as a routine
 * of the new node and destroys that node after the awaited routine returns.
 */
#include "remote/RoutineRunner.h"

#include <utility>

#include "engine/scene/node.h"

void RoutineHost::on_create() { node()->keep_across_loads(); }

engine::RoutineHandle RoutineHost::ProcessWork(engine::Routine routine) {
  return start_routine(DestroyWhenComplete(std::move(routine)));
}

engine::Routine RoutineHost::DestroyWhenComplete(engine::Routine routine) {
  co_await std::move(routine);
  engine::destroy(node());
}

engine::RoutineHandle RoutineRunner::StartRoutine(engine::Routine routine) {
  return engine::create_node(HOST_NAME)->add_component<RoutineHost>()->ProcessWork(std::move(routine));
}
