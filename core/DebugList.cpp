#include "core/DebugList.h"

#include "core/GameStatic.h"
#include "core/ILevelFlow.h"
#include "engine/console/console.h"
#include "engine/log/log.h"

namespace {
constexpr const char* TAG = "DebugList";
}

void DebugList::on_create() {
  Singleton<DebugList>::on_create();
  // The console may hand over lines before this object's first frame (they arrive with the
  // frame's worker results, ahead of the start pass), so the commands exist from creation on.
  engine::Console* console = engine::Console::current();
  if (!console) {
    engine::log_warning(TAG, "no debug console; \"kc\" and \"sc\" are not registered");
    return;
  }
  console->add_command("kc", "Khong chet", &DebugList::NotDie);
  console->add_command("sc", "Swap Character", &DebugList::SwapCharacter);
}

void DebugList::on_start() {
  for (const auto& object : listTestObject)
    if (object) object->set_active(false);
}

void DebugList::NotDie(int value) {
  notDie = value >= 0;
  if (!GameStatic::ins || !GameStatic::ins->HasRound()) {
    engine::log_warning(TAG, std::string("no round is running; the no-death mode is now ") + (notDie ? "on" : "off") +
                                 " and applies to the next round");
  }
}

void DebugList::SwapCharacter() {
  ILevelFlow* flow = ILevelFlow::Live();
  if (!flow) {
    engine::log_warning(TAG, "no level flow exists; there are no characters to swap");
    return;
  }
  flow->SetSwapCharacter(!flow->IsSwapCharacter());
  if (GameStatic* hub = GameStatic::ins.get()) hub->SwapStageCharacters();
}

void DebugList::ResetForTests() {
  Singleton<DebugList>::ResetForTests();
  notDie = false;
}
