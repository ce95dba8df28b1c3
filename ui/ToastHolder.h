#pragma once
// ToastHolder: marks the node under which the current screen's toasts appear. The last holder
// made is the one used; one destroyed with its screen counts as none.
#include "engine/core/object.h"
#include "engine/scene/component.h"

class ToastHolder : public engine::Component {
 public:
  static ToastHolder* Instance() { return instance_.get(); }

 protected:
  void on_create() override { instance_ = this; }

 private:
  static inline engine::Handle<ToastHolder> instance_;
};
