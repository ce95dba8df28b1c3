/*
 * Registers a console command when the component is created and routes it through a static handle
 * to the latest created instance, which sets its target to scale 1 and starts two scale tweens in
 * sequence.
 */
#include "gameplay/TestGameController.h"

#include "engine/console/console.h"
#include "engine/log/log.h"
#include "engine/tween/node_tweens.h"

namespace {
constexpr const char* TAG = "TestGameController";
}

void TestGameController::on_create() {
  // The command's static function looks this handle up on each call, so it holds no pointer to
  // this object.
  ins = engine::Handle<TestGameController>(this);
  if (engine::Console* console = engine::Console::current())
    console->add_command(COMMAND, "pops the round's test object (scale 1, 3, 1)", &TestGameController::ShowCurrent);
}

void TestGameController::ShowCurrent() {
  TestGameController* current = ins.get();
  if (!current) {
    engine::log_warning(TAG, "no round is loaded; there is no test object to show");
    return;
  }
  current->ShowObj();
}

void TestGameController::ShowObj() {
  engine::Node* target = testObj.get();
  if (!target) {
    engine::log_warning(TAG, "testObj is not set");
    return;
  }
  target->transform().set_local_scale({1, 1, 1});
  engine::make_sequence(target)
      .append(engine::tween_scale(target, POP_SCALE, POP_SECONDS))
      .append(engine::tween_scale(target, 1.0f, POP_SECONDS));
}
