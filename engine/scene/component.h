#pragma once
// Component: behaviour attached to a scene node.
//
// Lifecycle, in order (written here because game code and tests depend on it):
//   on_create   synchronously inside Node::add_component; the component is already findable by type
//   on_enable   right after on_create when the node is active in the hierarchy and the component
//               enabled; again each time it becomes active and enabled
//   on_start    once, before the component's first update (the frame after it was added)
//   on_fixed_update / on_update / on_late_update   every frame while active and enabled, in
//               creation order (fixed steps come first, as many as the fixed clock owes)
//   on_disable  when it stops being active and enabled (also before on_destroy); all of its
//               routines stop here
//   on_destroy  at the end of the frame in which destruction was requested, once
// on_app_pause / on_app_focus are forwarded from the platform to every live component.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/object.h"

namespace engine {

class Node;
class Transform;
class SceneTree;
class Routine;
class RoutineScheduler;
struct RoutineHandle;

class Component : public Object {
 public:
  Component() = default;
  // Stops whatever routines still name this component, whichever way it was freed.
  ~Component() override;

  // Components live in the engine's component pool (engine/core/block_pool.h): the frame passes
  // walk them by the thousand, and side by side they are read in order. Over-aligned ones take
  // the global allocator.
  static void* operator new(std::size_t size);
  static void operator delete(void* component, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* component, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(component, size, align);
  }

  /* OWNER */
  Node* node() const { return node_; }  ///< weak: the node owns this component
  Transform& transform() const;
  // The engine's text form: the class name without namespace, e.g. "AudioManager2".
  std::string type_name() const;

  /* ENABLING */
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // True while on_enable has run and on_disable has not: the component gets updates.
  bool is_active_and_enabled() const { return enable_called_; }
  // Alive, enabled and on an active node: routines may run (true already inside on_create).
  bool can_run_routines() const;

  /* ROUTINES */
  // Runs the routine at once up to its first wait; it stops when this component is disabled or destroyed.
  RoutineHandle start_routine(Routine routine);
  void stop_routine(RoutineHandle handle);
  void stop_all_routines();

 protected:
  /* CALLBACKS */
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_start() {}
  // The three per-frame defaults take the component off their pass the first time they run, so a
  // frame walks only the components that override them (most override one at most).
  virtual void on_update() { skips_update_ = true; }
  virtual void on_late_update() { skips_late_update_ = true; }
  virtual void on_fixed_update() { skips_fixed_update_ = true; }
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_app_pause(bool /*paused*/) {}
  virtual void on_app_focus(bool /*focused*/) {}

 private:
  friend class Node;
  friend class SceneTree;
  friend class RoutineScheduler;

  // Calls on_enable / on_disable so that the callbacks match the wanted state.
  void refresh_enabled();

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool enable_called_ = false;
  bool started_ = false;
  bool destroy_done_ = false;
  bool unregistering_ = false;  ///< set while the tree drops it from its update list
  bool skips_update_ = false;
  bool skips_late_update_ = false;
  bool skips_fixed_update_ = false;
  // The routines this component owns, as a list the scheduler keeps through its own slots, so
  // stopping them costs what the component owns. Set by the scheduler that started the first one.
  RoutineScheduler* routine_scheduler_ = nullptr;
  uint32_t first_routine_ = 0;
};

}  // namespace engine
