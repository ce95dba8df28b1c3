/*
 * Two maps share the same string keys: one holds lists of weak handles to parked nodes, the other
 * holds factories. Nodes enter a list through preallocate() or give_back() and leave it through
 * take(), and none of these changes a node's active state or parent.
 */
#include "engine/scene/node_pool.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {

void NodePool::set_factory(const std::string& key, Factory factory) { factories_[key] = std::move(factory); }

void NodePool::preallocate(const std::string& key, int count) {
  auto it = factories_.find(key);
  if (it == factories_.end() || !it->second) {
    log_error("pool", "preallocate: no factory for \"" + key + "\"");
    return;
  }
  for (int i = 0; i < count; ++i)
    if (Node* n = it->second()) parked_[key].push_back(Handle<Node>(n));
}

Node* NodePool::take(const std::string& key) {
  auto parked = parked_.find(key);
  if (parked != parked_.end()) {
    auto& list = parked->second;
    while (!list.empty()) {
      // The node parked last is reused first. Its handle is popped before it is tested, so dead
      // ones leave the list as the loop runs.
      Handle<Node> h = list.back();
      list.pop_back();
      if (Node* n = h.get()) return n;
    }
  }
  auto it = factories_.find(key);
  if (it == factories_.end() || !it->second) {
    log_error("pool", "take: nothing parked and no factory for \"" + key + "\"");
    return nullptr;
  }
  return it->second();
}

void NodePool::give_back(const std::string& key, Node* node) {
  if (!node || !node->is_alive()) return;
  auto& list = parked_[key];
  std::erase_if(list, [](const Handle<Node>& h) { return !h; });
  // Parking a node twice adds one entry; with two, separate take() calls could hand the same node
  // to two users.
  if (std::find_if(list.begin(), list.end(), [node](const Handle<Node>& h) { return h.get() == node; }) == list.end())
    list.push_back(Handle<Node>(node));
}

size_t NodePool::parked_count(const std::string& key) const {
  auto it = parked_.find(key);
  if (it == parked_.end()) return 0;
  return static_cast<size_t>(
      std::count_if(it->second.begin(), it->second.end(), [](const Handle<Node>& h) { return bool(h); }));
}

}  // namespace engine
