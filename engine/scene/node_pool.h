#pragma once
// NodePool: scene objects kept for reuse, under string keys. give_back() parks a node (the caller
// deactivates it); take() hands out a parked node of that key, or makes one with the key's
// factory when none is left. Parked nodes are held weakly: one destroyed meanwhile (its screen
// was unloaded) is skipped and forgotten, never handed out.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/node.h"

namespace engine {

class NodePool {
 public:
  using Factory = std::function<Node*()>;

  // The factory take() uses for `key` when nothing of that key is parked.
  void set_factory(const std::string& key, Factory factory);
  // Makes `count` nodes with the key's factory and parks them.
  void preallocate(const std::string& key, int count);
  // A parked live node of `key`, or a new one from the factory; nullptr (logged) without either.
  Node* take(const std::string& key);
  // Parks `node` under `key` for a later take(); nullptr is ignored.
  void give_back(const std::string& key, Node* node);
  // Live parked nodes of `key`.
  size_t parked_count(const std::string& key) const;

 private:
  std::map<std::string, std::vector<Handle<Node>>, std::less<>> parked_;
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
