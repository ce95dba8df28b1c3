/*
 * Exercises SubclassResolver::Resolve, which makes one instance of each concrete type described as
 * deriving from a base. The test types form two families, shapes and widgets, and each states its
 * base and its constructors in Reflect. A type has to be described before it can be found, so the
 * tests begin with describe_all. The call gives either the full list or nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/SubclassResolver.h"
#include "engine/log/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace resolver_test {

class Shape {
 public:
  virtual ~Shape() = default;
  virtual std::string kind() const = 0;
  static void Reflect(Reflection::TypeBuilder<Shape>&) {}
};

class Square : public Shape {
 public:
  Square() = default;
  explicit Square(int side) : side(side) {}
  std::string kind() const override { return "Square" + std::to_string(side); }
  int side = 1;
  // Two constructors are described, so the arguments given to Resolve decide between them: none
  // gives "Square1", while 3 would give "Square3".
  static void Reflect(Reflection::TypeBuilder<Square>& t) { t.base<Shape>().constructor<>().constructor<int>(); }
};

// Abstract in the middle of the chain: never made, though what derives from it is.
class Rounded : public Shape {
 public:
  static void Reflect(Reflection::TypeBuilder<Rounded>& t) { t.base<Shape>(); }
};

class Circle : public Rounded {
 public:
  std::string kind() const override { return "Circle"; }
  static void Reflect(Reflection::TypeBuilder<Circle>& t) { t.base<Rounded>().constructor<>(); }
};

// Counts the widgets alive, to show that a failed call leaves none behind.
class Widget {
 public:
  static inline int alive = 0;
  explicit Widget(int v) : value(v) { ++alive; }
  virtual ~Widget() { --alive; }
  int value;
  static void Reflect(Reflection::TypeBuilder<Widget>&) {}
};

class GoodWidget : public Widget {
 public:
  explicit GoodWidget(int v) : Widget(v) {}
  static void Reflect(Reflection::TypeBuilder<GoodWidget>& t) { t.base<Widget>().constructor<int>(); }
};

class TouchyWidget : public Widget {
 public:
  explicit TouchyWidget(int v) : Widget(v) {
    // Thrown once the Widget base is complete, so unwinding runs ~Widget and takes this object off
    // the count again.
    if (v < 0) throw std::invalid_argument("negative size");
  }
  static void Reflect(Reflection::TypeBuilder<TouchyWidget>& t) { t.base<Widget>().constructor<int>(); }
};

}  // namespace resolver_test

namespace {

using namespace resolver_test;

// The order the types are described in is the order they are made in.
void describe_all() {
  // Each test calls this, so none relies on another having run first. Repeated calls must not list
  // a type twice, as the tests expect exact counts.
  Reflection::type<Square>();
  Reflection::type<Circle>();
  Reflection::type<GoodWidget>();
  Reflection::type<TouchyWidget>();
}

std::vector<std::string> kinds(const std::vector<std::unique_ptr<Shape>>& shapes) {
  std::vector<std::string> out;
  for (const auto& s : shapes) out.push_back(s->kind());
  return out;
}

TEST(SubclassResolver, MakesEveryConcreteSubclassInOrder) {
  describe_all();
  auto shapes = SubclassResolver::Resolve<Shape>();
  ASSERT_TRUE(shapes);
  EXPECT_EQ(kinds(*shapes), (std::vector<std::string>{"Square1", "Circle"}));
  auto rounded = SubclassResolver::Resolve<Rounded>();
  ASSERT_TRUE(rounded);
  // Rounded is itself a subclass of Shape but abstract, so Circle is the one type found below it,
  // and it is also found from Shape two levels up.
  ASSERT_EQ(rounded->size(), 1u);
  EXPECT_EQ((*rounded)[0]->kind(), "Circle");
}

TEST(SubclassResolver, BaseWithoutConcreteSubclassesGivesAnEmptyList) {
  describe_all();
  auto leaf = SubclassResolver::Resolve<Circle>();
  ASSERT_TRUE(leaf);
  EXPECT_TRUE(leaf->empty()) << "the base itself is never made";
}

TEST(SubclassResolver, ArgumentsPickTheConstructor) {
  describe_all();
  auto widgets = SubclassResolver::Resolve<Widget>(5);
  ASSERT_TRUE(widgets);
  ASSERT_EQ(widgets->size(), 2u);
  EXPECT_EQ((*widgets)[0]->value, 5);
  EXPECT_EQ((*widgets)[1]->value, 5);
}

TEST(SubclassResolver, MissingOrFailingConstructorFailsTheWholeCall) {
  describe_all();
  LogCapture capture;
  // Square could be made from 3, yet one subclass without a matching constructor is enough to lose
  // the whole list.
  EXPECT_FALSE(SubclassResolver::Resolve<Shape>(3)) << "Circle has no constructor taking an int";
  EXPECT_EQ(capture.count(LogLevel::ERROR, "Circle has no constructor taking these arguments"), 1);

  Widget::alive = 0;
  // GoodWidget accepts -1 and is made first, so alive goes to 1. TouchyWidget raises it to 2,
  // throws and drops it to 1, and freeing the GoodWidget must bring it to 0.
  EXPECT_FALSE(SubclassResolver::Resolve<Widget>(-1));
  EXPECT_EQ(capture.count(LogLevel::ERROR, "TouchyWidget failed: negative size"), 1);
  EXPECT_EQ(Widget::alive, 0) << "what was made before the failure is freed";
}

}  // namespace
