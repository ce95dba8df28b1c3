#pragma once
// A piece of work that finishes on a later frame (scene loads, clip loads, downloads).
// Shared between the worker and whoever waits: routines wait on it with wait_for(op).
#include <memory>

namespace engine {

struct AsyncOp {
  bool done = false;
  float progress = 0;            ///< 0..1
  bool allow_activation = true;  ///< scene loads hold at 0.9 while false
  bool failed = false;
};

using AsyncOpPtr = std::shared_ptr<AsyncOp>;

}  // namespace engine
