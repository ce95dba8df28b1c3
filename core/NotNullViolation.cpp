#include "core/NotNullViolation.h"

NotNullViolation::NotNullViolation(const FieldInfo* field, engine::Component* owner)
    : field(field), owner(owner), sceneObject(owner ? owner->node() : nullptr) {}

std::string NotNullViolation::FullName() const {
  const engine::Node* object = sceneObject.get();
  return object ? object->path() : std::string();
}

std::string NotNullViolation::ToString() const {
  return "[NotNullViolation: Field=" + (field ? field->name : std::string()) + ", FullName=" + FullName() + "]";
}
