/*
 * Turns lifecycle callbacks into "tag:event" entries, so probes that share one list show the order
 * between components as well as within one. Optional hooks let a test act in the middle of a
 * callback.
 */
#pragma once
// A component that records each lifecycle callback into a shared list, for ordering tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace test {

class Probe : public engine::Component {
 public:
  Probe(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  // Each hook runs after its own event is recorded, so whatever it sets off is listed later.
  std::function<void(Probe&)> create_hook, start_hook, update_hook, destroy_hook;
  int updates = 0;

 protected:
  void on_create() override {
    rec("create");
    if (create_hook) create_hook(*this);
  }
  void on_enable() override { rec("enable"); }
  void on_start() override {
    rec("start");
    if (start_hook) start_hook(*this);
  }
  void on_update() override {
    ++updates;
    rec("update");
    if (update_hook) update_hook(*this);
  }
  void on_late_update() override { rec("late"); }
  void on_disable() override { rec("disable"); }
  void on_destroy() override {
    rec("destroy");
    if (destroy_hook) destroy_hook(*this);
  }

 private:
  void rec(const char* what) {
    if (log_) log_->push_back(tag_ + ":" + what);
  }
  // Not owned: it must outlive the probe, whose destruction still writes to it. Null turns off
  // recording only; hooks and the update count go on.
  std::vector<std::string>* log_;
  std::string tag_;
};

}  // namespace test
