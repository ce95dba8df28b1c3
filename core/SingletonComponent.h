#pragma once
// SingletonComponent<T>: the light base of a global service component. Derive as
//   class AudioManager2 : public SingletonComponent<AudioManager2> { ... };
// and reach the one instance through AudioManager2::Instance().
//
// Instance() finds a T already placed in the loaded scenes or makes one on a new scene object
// named by the type name alone ("AudioManager2"), and keeps that object across scene loads. No
// lock, no log and no shutdown guard: after the instance is destroyed, the next read finds or
// makes a new one.
//
// The creation step keeps the first T: a second T placed in a scene destroys itself (only the
// component; its scene object and the object's other components stay). A derived on_create()
// should call this one first and may carry on either way. Static data exists once per T.
#include "core/TypeName.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

template <class T>
class SingletonComponent : public engine::Component {
 public:
  /* ACCESS */

  // The one T, found or made. nullptr only when no engine runs. Valid until the instance's
  // destruction is requested; read it again rather than keeping it.
  static T* Instance();

  // True when this component is the instance; otherwise destroys this component (not its scene
  // object) and returns false.
  bool CheckInstance() {
    if (Instance() == this) return true;
    engine::destroy(this);
    return false;
  }

  /* TESTS */

  // Forgets the instance, so a test starts as the program does.
  static void ResetForTests() { instance.reset(); }

 protected:
  void on_create() override { CheckInstance(); }

 private:
  static inline engine::Handle<T> instance;  ///< weak: the scene object owns the component
};

template <class T>
T* SingletonComponent<T>::Instance() {
  if (!instance) {
    engine::SceneTree* tree = engine::SceneTree::current();
    if (!tree) {
      engine::log_error("SingletonComponent", "Instance of " + type_name_of<T>() + " asked for while no engine runs");
      return nullptr;
    }
    instance = engine::Handle<T>(tree->find_component<T>());
    if (!instance) {
      engine::Node* holder = engine::create_node(type_name_of<T>());
      // The new T's creation step reads Instance() again, finds itself (components are findable
      // inside their creation) and stores itself; storing it here too changes nothing.
      instance = engine::Handle<T>(holder->add_component<T>());
    }
    if (instance) instance->node()->keep_across_loads();
  }
  return instance.get();
}
