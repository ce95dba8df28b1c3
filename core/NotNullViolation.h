#pragma once
// NotNullViolation: a field marked NotNullMarker that was found empty, with the component that
// owns it and a readable path to the scene object that carries that component.
#include <string>

#include "core/Reflection.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

class NotNullViolation {
 public:
  // Takes the owner's scene object as the scene object. `field` must outlive the record
  // (descriptors from Reflection live for the whole program).
  NotNullViolation(const FieldInfo* field, engine::Component* owner);

  const FieldInfo* field = nullptr;          ///< weak: a Reflection descriptor
  engine::Handle<engine::Component> owner;   ///< none once the component is destroyed
  engine::Handle<engine::Node> sceneObject;  ///< none once the object is destroyed

  // "Root/Panel/Button": the scene object's names from the root down; "" once it is gone.
  std::string FullName() const;
  // "[NotNullViolation: Field=<field name>, FullName=<FullName()>]".
  std::string ToString() const;
};
