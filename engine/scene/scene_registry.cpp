/*
 * Keeps scene and template builders in two separate maps, so a scene and a template may share a
 * name.
 */
#include "engine/scene/scene_registry.h"

#include <map>

#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

// Built on the first call, so registration from another source file's static initialiser still
// finds a constructed map.
std::map<std::string, SceneBuilder, std::less<>>& scenes() {
  static std::map<std::string, SceneBuilder, std::less<>> m;
  return m;
}
std::map<std::string, TemplateBuilder, std::less<>>& templates() {
  static std::map<std::string, TemplateBuilder, std::less<>> m;
  return m;
}

}  // namespace

// Registering a name again replaces its builder.
void register_scene(std::string name, SceneBuilder builder) { scenes()[std::move(name)] = std::move(builder); }

bool has_scene(std::string_view name) { return scenes().find(name) != scenes().end(); }

// The pointer leads into the map and stays valid as other names are added, since std::map entries
// don't move.
const SceneBuilder* find_scene(std::string_view name) {
  auto it = scenes().find(name);
  return it == scenes().end() ? nullptr : &it->second;
}

std::vector<std::string> scene_names() {
  std::vector<std::string> out;
  for (const auto& [name, builder] : scenes()) out.push_back(name);
  return out;
}

void register_template(std::string name, TemplateBuilder builder) { templates()[std::move(name)] = std::move(builder); }

bool has_template(std::string_view name) { return templates().find(name) != templates().end(); }

Node* instantiate(std::string_view name, Node* parent) {
  auto it = templates().find(name);
  // An entry holding an empty function counts as unknown, because calling it would throw.
  if (it == templates().end() || !it->second) {
    log_error("scene", "instantiate: no template named \"" + std::string(name) + "\"");
    return nullptr;
  }
  return it->second(parent);
}

}  // namespace engine
