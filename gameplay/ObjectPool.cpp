/*
 * Moves objects between two lists of weak handles: a take goes from the front of the free list to
 * the back of the used list, a return goes to the back of the free list. Destroyed objects may sit
 * in either list, so handles are resolved at the time of use.
 */
#include "gameplay/ObjectPool.h"

#include <algorithm>

engine::Node* ObjectPool::GetFreeObject() {
  while (!freeObjects.empty()) {
    engine::Handle<engine::Node> handle = freeObjects.front();
    freeObjects.pop_front();
    // Destroyed by someone else while it waited here: drop it and try the next one.
    engine::Node* node = handle.get();
    if (!node) continue;
    usedObjects.push_back(handle);
    node->set_active(true);
    return node;
  }
  return nullptr;
}

void ObjectPool::AddUsedObject(engine::Node* object) {
  if (object) usedObjects.emplace_back(object);
}

void ObjectPool::ReturnObject(engine::Node* object) {
  if (!object) return;
  const engine::ObjectId id = object->id();
  // Matched by id, and the first match alone is erased. An object that was never registered still
  // joins the free list.
  const auto it = std::find_if(usedObjects.begin(), usedObjects.end(),
                               [&](const engine::Handle<engine::Node>& h) { return h.id() == id; });
  if (it != usedObjects.end()) usedObjects.erase(it);
  freeObjects.emplace_back(object);
}

void ObjectPool::ReturnObject(engine::Node* object, bool active) {
  if (!object) return;
  object->set_active(active);
  ReturnObject(object);
}

void ObjectPool::ReturnAllObjects() {
  for (const auto& handle : usedObjects) {
    if (engine::Node* node = handle.get()) node->set_active(false);
    // Dead handles move over too; GetFreeObject() discards them when they reach the front.
    freeObjects.push_back(handle);
  }
  usedObjects.clear();
}

void ObjectPool::DestroyAllObjects() {
  for (const auto& handle : usedObjects) engine::destroy(handle.get());
  for (const auto& handle : freeObjects) engine::destroy(handle.get());
  usedObjects.clear();
  freeObjects.clear();
}
