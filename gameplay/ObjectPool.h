#pragma once
// ObjectPool: scene objects of one kind kept for reuse, so a round does not make and destroy an
// object for every box, floating score text or touch particle.
//
// The pool never makes objects: a caller that gets none from GetFreeObject() makes one from its
// template and registers it with AddUsedObject(). Takes are first in, first out over the free
// list (the object returned longest ago comes back first). The lists hold weak handles: an
// object the engine destroyed meanwhile reads none and is dropped when the pool meets it.
// The pool does not check whether an object is already in a list (returning one twice lists it
// twice). A plain object, not a component; main thread only.
#include <deque>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/node.h"

class ObjectPool {
 public:
  std::deque<engine::Handle<engine::Node>> freeObjects;   ///< weak: ready for reuse, oldest return first
  std::vector<engine::Handle<engine::Node>> usedObjects;  ///< weak: handed out or registered, not given back

  // The oldest free object that still exists, now shown and listed as used; nullptr when none.
  engine::Node* GetFreeObject();
  // Lists a new object (just made from a template by the caller) as used.
  void AddUsedObject(engine::Node* object);
  // Moves the object from the used list (when it is there) to the end of the free list; its
  // visibility is not changed.
  void ReturnObject(engine::Node* object);
  // Sets the object's visibility to `active`, then as ReturnObject(object).
  void ReturnObject(engine::Node* object, bool active);
  // Hides every used object and moves them all, in order, to the end of the free list.
  void ReturnAllObjects();
  // Destroys every used and every free object and empties both lists.
  void DestroyAllObjects();

  // The live used objects, in order (what the hit tests walk).
  template <class F>
  void ForEachUsed(F&& fn) const {
    for (const auto& handle : usedObjects)
      if (engine::Node* node = handle.get()) fn(node);
  }
};
