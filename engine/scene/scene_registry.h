#pragma once
// Scenes and templates are C++ builder functions registered by name at start-up.
// A scene builder creates the scene's root nodes; a template builder creates one node (with
// children) under the given parent and returns it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

using SceneBuilder = std::function<void()>;
using TemplateBuilder = std::function<Node*(Node* parent)>;

/* SCENES */
void register_scene(std::string name, SceneBuilder builder);
bool has_scene(std::string_view name);
const SceneBuilder* find_scene(std::string_view name);
std::vector<std::string> scene_names();

/* TEMPLATES */
void register_template(std::string name, TemplateBuilder builder);
bool has_template(std::string_view name);
// Builds a copy of the template under `parent` (nullptr: a root). nullptr, logged, when unknown.
Node* instantiate(std::string_view name, Node* parent = nullptr);

}  // namespace engine
