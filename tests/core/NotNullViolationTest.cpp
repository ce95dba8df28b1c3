/*
 * Checks the text a NotNullViolation gives for a marked field and the scene object that holds it,
 * both while that object lives and after it is destroyed.
 */
#include <gtest/gtest.h>

#include "core/NotNullMarker.h"
#include "core/NotNullViolation.h"
#include "engine/core/engine.h"

namespace {

class Holder : public engine::Component {};

// Holder has no such member: the field name in the expected texts comes from this FieldInfo alone.
// The violation is given its address, so each test keeps the FieldInfo in a local declared before
// the violation.
FieldInfo marked_field() {
  return FieldInfo{
      "popupWindowManager", "Holder", FieldAccess::PUBLIC, FieldBinding::INSTANCE, {std::make_shared<NotNullMarker>()}};
}

TEST(NotNullViolation, FullNameIsThePathFromTheRoot) {
  engine::Engine engine;
  const FieldInfo field = marked_field();
  engine::Node* root = engine::create_node("Root");
  engine::Node* button = root->create_child("Panel")->create_child("Button");
  struct Case {
    engine::Node* object;
    const char* fullName;
    const char* text;
  };
  for (const Case& c :
       {Case{button, "Root/Panel/Button", "[NotNullViolation: Field=popupWindowManager, FullName=Root/Panel/Button]"},
        Case{root, "Root", "[NotNullViolation: Field=popupWindowManager, FullName=Root]"}}) {
    SCOPED_TRACE(c.fullName);
    NotNullViolation v(&field, c.object->add_component<Holder>());
    EXPECT_EQ(v.sceneObject.get(), c.object);
    EXPECT_EQ(v.FullName(), c.fullName);
    EXPECT_EQ(v.ToString(), c.text);
  }
}

TEST(NotNullViolation, RecordOutlivingItsObjectHasNoPath) {
  engine::Engine engine;
  const FieldInfo field = marked_field();
  engine::Node* n = engine::create_node("Gone");
  NotNullViolation v(&field, n->add_component<Holder>());
  engine::destroy(n);
  // Stepping a frame lets the destruction finish before the record is read. The field name
  // survives in the text because it does not depend on the object.
  engine.step_frames(1);
  EXPECT_FALSE(v.owner);
  EXPECT_EQ(v.FullName(), "");
  EXPECT_EQ(v.ToString(), "[NotNullViolation: Field=popupWindowManager, FullName=]");
}

}  // namespace
