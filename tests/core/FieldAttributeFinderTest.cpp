/*
 * Describes two small classes to the reflection layer and checks which of their fields
 * FieldAttributeFinder picks for a marker type and a set of flags. Panel covers the mix of access,
 * static and marker cases; WidePanel adds one field on top of it to test inheritance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FieldAttributeFinder.h"
#include "core/NotNullMarker.h"

namespace field_test {

// Derives from the marker kind looked for, so it must not count as one.
class StricterMarker : public NotNullMarker {};

std::shared_ptr<const FieldMarker> not_null() { return std::make_shared<NotNullMarker>(); }

class Panel {
 public:
  static void Reflect(Reflection::TypeBuilder<Panel>& t) {
    t.field("title", FieldAccess::PUBLIC, FieldBinding::INSTANCE, {not_null()});
    t.field("cache", FieldAccess::PRIVATE, FieldBinding::INSTANCE, {not_null()});
    t.field("shared", FieldAccess::PUBLIC, FieldBinding::STATIC, {not_null()});
    t.field("stricter", FieldAccess::PUBLIC, FieldBinding::INSTANCE, {std::make_shared<StricterMarker>()});
    // Two markers of the same kind must still list the field once.
    t.field("twice", FieldAccess::PUBLIC, FieldBinding::INSTANCE, {not_null(), not_null()});
    t.field("plain", FieldAccess::PUBLIC, FieldBinding::INSTANCE);
    t.field("guarded", FieldAccess::PROTECTED, FieldBinding::INSTANCE, {not_null()});
  }
};

class WidePanel : public Panel {
 public:
  static void Reflect(Reflection::TypeBuilder<WidePanel>& t) {
    // Links the base description; the inherited rows below depend on it to reach the fields of
    // Panel.
    t.base<Panel>();
    t.field("extra", FieldAccess::PUBLIC, FieldBinding::INSTANCE, {not_null()});
  }
};

}  // namespace field_test

namespace {

using field_test::Panel;
using field_test::WidePanel;
using Names = std::vector<std::string>;

struct SelectCase {
  const char* name;
  const TypeInfo& type;
  FieldFlags flags;
  Names expected;
};

TEST(FieldAttributeFinder, ListsTheSelectedFieldsCarryingExactlyThatMarker) {
  const TypeInfo& panel = Reflection::type<Panel>();
  const TypeInfo& wide = Reflection::type<WidePanel>();
  using F = FieldFlags;
  // For WidePanel with no flags, extra comes first, then title and twice from Panel. There, shared
  // drops out as a base static, stricter because its marker is only derived from the one asked
  // for, and plain because it has none. Among non-public base fields, protected guarded is
  // inherited and private cache is not.
  const SelectCase cases[] = {
      {"NoFlagsMeansPublicInstanceAndStatic", panel, F::NONE, {"title", "shared", "twice"}},
      {"PublicInstance", panel, F::PUBLIC | F::INSTANCE, {"title", "twice"}},
      {"NonPublic", panel, F::NON_PUBLIC | F::INSTANCE, {"cache", "guarded"}},
      {"InheritedPublicInstanceFieldsFollowOwnOnes", wide, F::NONE, {"extra", "title", "twice"}},
      {"DeclaredOnly", wide, F::PUBLIC | F::INSTANCE | F::DECLARED_ONLY, {"extra"}},
      {"BasePrivateFieldsAreNotInherited", wide, F::NON_PUBLIC | F::INSTANCE, {"guarded"}},
      {"BaseStaticsAreNotInherited", wide, F::PUBLIC | F::STATIC, {}},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.name);
    Names got;
    for (const FieldInfo* f : FieldAttributeFinder::GetFieldsWithAttribute<NotNullMarker>(c.type, c.flags))
      got.push_back(f->name);
    // Comparing whole vectors checks the order as well: own fields first, then the base's, each
    // group as declared.
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
