#pragma once
// TestGameController: a test component of the round scene. ShowObj() pops testObj: its scale is
// set to 1, grows to 3 in 0.1 s and shrinks back to 1 in 0.1 s. No game code calls it; the debug
// console's "show-obj" does, on the round that is loaded. Main thread only.
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

class TestGameController : public engine::Component {
 public:
  static constexpr float POP_SCALE = 3.0f;
  static constexpr float POP_SECONDS = 0.1f;  ///< each way
  static constexpr const char* COMMAND = "show-obj";

  /* FIELDS (set by the scene) */
  engine::Handle<engine::Node> testObj;  ///< weak: the object that pops

  void ShowObj();

  // The loaded round's instance, or nullptr.
  static TestGameController* Current() { return ins.get(); }

 protected:
  void on_create() override;

 private:
  static void ShowCurrent();
  static inline engine::Handle<TestGameController> ins;
};
