#pragma once
// Singleton<T>: the careful base of a global service component. Derive as
//   class ToastManager : public Singleton<ToastManager> { ... };
// and reach the one instance through ToastManager::Instance().
//
// Instance() finds a T already placed in the loaded scenes or makes one on a new scene object
// named "(singleton) " + the type name, and keeps that object across scene loads. It logs what it
// found or made, reports two or more live T as an error (and then hands back the first one),
// and calls OnSingletonCreated() on an instance it made itself.
//
// Once any T has been destroyed (application quit, a scene unloading it, code destroying a
// second one) Instance() returns nullptr with a warning for the rest of the run: services must
// not come back to life while the game shuts down. Every caller must therefore allow for
// nullptr.
//
// Overrides: OnSingletonCreated(). A derived on_create() replaces the base one, which stores
// the component as the instance (so the T created last wins); call the base to keep that. A
// derived on_destroy() must call the base. Static data exists once per T.
#include <mutex>
#include <string>

#include "core/TypeName.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

template <class T>
class Singleton : public engine::Component {
 public:
  /* ACCESS */

  // The one T, or nullptr once any T has been destroyed (or when no engine runs).
  // Valid until the instance's destruction is requested; read it again rather than keeping it.
  static T* Instance();

  /* TESTS */

  // Forgets the instance and clears the shutdown flag. Each test's engine destroys every T when
  // it goes, which would otherwise switch Instance() off for the tests that follow.
  static void ResetForTests() {
    std::lock_guard lock(instanceLock);
    instance.reset();
    isQuitting = false;
  }

 protected:
  /* HOOKS */

  // Runs once on an instance that Instance() made itself, never on one found in a scene.
  virtual void OnSingletonCreated() {}

  // Stores this component as the instance: the T created last wins.
  void on_create() override { store(this); }
  // Any T going away switches Instance() off for good (see the overview above).
  void on_destroy() override { isQuitting = true; }

 private:
  static void store(Singleton* self) {
    // A class that passes another class as T would make the static_cast lie; refuse it loudly.
    T* typed = dynamic_cast<T*>(self);
    if (!typed) {
      engine::log_error("Singleton", "[Singleton] " + self->type_name() + " is not a " + type_name_of<T>() +
                                         "; it is not stored as the instance");
      return;
    }
    instance = engine::Handle<T>(typed);
  }

  static inline engine::Handle<T> instance;  ///< weak: the scene object owns the component
  // Re-entrant: the new component's creation step stores itself while Instance() holds the lock.
  static inline std::recursive_mutex instanceLock;
  static inline bool isQuitting = false;  ///< never cleared while the program runs
};

template <class T>
T* Singleton<T>::Instance() {
  static const std::string typeName = type_name_of<T>();  // demangled once per T, not on every read
  if (isQuitting) {
    engine::log_warning("Singleton",
                        "[Singleton] Instance '" + typeName +
                            "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  std::lock_guard lock(instanceLock);
  if (instance) return instance.get();

  engine::SceneTree* tree = engine::SceneTree::current();
  if (!tree) {
    engine::log_error("Singleton", "[Singleton] Instance '" + typeName + "' asked for while no engine runs");
    return nullptr;
  }
  const auto found = tree->find_components<T>();
  instance = engine::Handle<T>(found.empty() ? nullptr : found.front());
  if (found.size() >= 2) {
    // The first one stays stored but is not kept across loads: the scene is broken, and keeping
    // a half-chosen object alive would carry the breakage into the next scene.
    engine::log_error("Singleton",
                      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                      "Reopening the scene might fix it.");
    return instance.get();
  }
  if (!instance) {
    engine::Node* holder = engine::create_node("");
    T* made = holder->add_component<T>();
    instance = engine::Handle<T>(made);
    holder->set_name("(singleton) " + typeName);
    // Through the base, where the hook is reachable whatever access T gives its override.
    if (made->is_alive()) static_cast<Singleton*>(made)->OnSingletonCreated();
    holder->keep_across_loads();
    engine::log_info("Singleton", "[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                                      holder->describe() + "' was created and marked to survive scene loads.");
    // The hook may have destroyed what it was given; the handle then reads none.
    return instance.get();
  }
  engine::Node* holder = instance->node();
  engine::log_info("Singleton", "[Singleton] Using instance already created: " + holder->name());
  holder->keep_across_loads();
  return instance.get();
}
