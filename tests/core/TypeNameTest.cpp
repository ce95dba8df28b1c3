/*
 * Compares type names worked out from the type alone with those the engine reports for a live
 * component, covering a plain, a nested and a template class.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TypeName.h"
#include "engine/core/engine.h"

namespace type_name_test {
class Plain : public engine::Component {};
struct Outer {
  class Inner : public engine::Component {};
};
template <class T>
class Boxed : public engine::Component {};
}  // namespace type_name_test

namespace {

// Names made before an instance exists must match what the engine prints for the instance.
template <class T>
void expect_matches_engine(const std::string& bare) {
  engine::Node* n = engine::create_node("n");
  T* c = n->add_component<T>();
  EXPECT_EQ(type_name_of<T>(), bare);
  EXPECT_EQ(type_name_of<T>(), c->type_name());
}

TEST(TypeName, BareNamesMatchTheEngine) {
  engine::Engine engine;
  expect_matches_engine<type_name_test::Plain>("Plain");
  expect_matches_engine<type_name_test::Outer::Inner>("Inner");
  // The outer name loses its namespace but the template argument keeps its own, so cutting at the
  // last "::" of the whole name would be wrong.
  expect_matches_engine<type_name_test::Boxed<type_name_test::Plain>>("Boxed<type_name_test::Plain>");
  EXPECT_EQ(full_type_name_of<type_name_test::Outer::Inner>(), "type_name_test::Outer::Inner");
}

}  // namespace
