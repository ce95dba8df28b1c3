#pragma once
// Reflection: the small type registry that stands in for run-time type information the
// language does not give us. It knows, for the types that describe themselves:
//   - enumerations: their values in declaration order, with names and numbers (EnumTraits);
//   - classes: full and short names, the base class (a parent link), whether abstract,
//     constructors, fields with access, binding and markers, and methods by name, instance or
//     static, each with its exact shape (result and parameter types).
// The state machine finds its handlers here, SubclassResolver its subclasses and
// FieldAttributeFinder its marked fields.
//
// A class describes itself with a static member function, called once on first use:
//   class Ball : public Shape {
//    public:
//     static void Reflect(Reflection::TypeBuilder<Ball>& t) {
//       t.base<Shape>().constructor<>().constructor<float>();
//       t.field("radius", FieldAccess::PUBLIC, FieldBinding::INSTANCE);
//       t.method("StateMachineEnter_Start", &Ball::StateMachineEnter_Start);
//     }
//   };
// Reflect must be public. A class without it is registered bare (no base link, no members), and
// so is one whose Reflect is not public, which the compiler cannot tell apart. A class that only
// inherits its base's Reflect does not compile: it must describe itself, or its handlers and
// fields would be filed under the wrong class.
//
// An enumeration describes itself with a specialisation of EnumTraits:
//   template <> struct EnumTraits<Colour> {
//     static constexpr std::array values{EnumEntry<Colour>{"Red", Colour::Red}, ...};
//   };
//
// Types are listed in the order they were first registered (a type's base comes before it).
// Everything here runs on the main thread. Descriptors live for the rest of the program.
#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/TypeName.h"
#include "engine/core/object.h"
#include "engine/scene/node.h"

namespace engine {
class Component;
}

/* ENUMERATION DESCRIPTIONS */

template <class E>
struct EnumEntry {
  const char* name;
  E value;
};

// Specialise for each enumeration that takes part, listing every value in declaration order.
template <class E>
struct EnumTraits;

/* FIELD MARKERS */

// Base of the markers attached to fields (NotNullMarker and the like). Markers are told apart by
// their exact run-time type.
class FieldMarker {
 public:
  virtual ~FieldMarker() = default;
};

enum class FieldAccess { PUBLIC, PROTECTED, PRIVATE };
enum class FieldBinding { INSTANCE, STATIC };

// Field-selection flags for FieldAttributeFinder; NONE means public fields, instance and static.
enum class FieldFlags : uint32_t {
  NONE = 0,
  PUBLIC = 1u << 0,
  NON_PUBLIC = 1u << 1,  ///< protected and private
  INSTANCE = 1u << 2,
  STATIC = 1u << 3,
  DECLARED_ONLY = 1u << 4,  ///< leave out what base classes declare
};
constexpr FieldFlags operator|(FieldFlags a, FieldFlags b) {
  return static_cast<FieldFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool has_flag(FieldFlags flags, FieldFlags bit) {
  return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(bit)) != 0;
}

/* DESCRIPTORS */

struct EnumValueInfo {
  std::string name;
  int64_t number = 0;
};

struct EnumInfo {
  std::string fullName;  ///< e.g. "FSMMSampleController::SampleState"
  std::string name;      ///< without qualifiers: "SampleState"
  size_t underlyingSize = 0;
  bool underlyingSigned = false;
  std::vector<EnumValueInfo> values;  ///< declaration order
};

struct FieldInfo {
  std::string name;
  std::string declaringType;  ///< full name of the class that declares it
  FieldAccess access = FieldAccess::PUBLIC;
  FieldBinding binding = FieldBinding::INSTANCE;
  std::vector<std::shared_ptr<const FieldMarker>> markers;  ///< in the order attached
};

struct MethodInfo {
  std::string name;
  bool isStatic = false;
  std::type_index shape = typeid(void);  ///< the function type R(Args...), class left out
  std::string shapeText;                 ///< readable form of shape, for messages
  // Instance methods: binds to `self` (a pointer to the declaring class). The std::any holds a
  // std::function of `shape`; the function does nothing (returns R{}) once `guard` reads none.
  std::function<std::any(void* self, engine::Handle<engine::Object> guard)> bind;
  std::any call;  ///< static methods: a std::function of `shape`
};

struct TypeInfo {
  std::string fullName;  ///< demangled, with namespaces
  std::string name;      ///< without qualifiers, as engine::Component::type_name() prints it
  std::type_index type = typeid(void);
  const TypeInfo* parent = nullptr;    ///< the described base class, or none
  void* (*toParent)(void*) = nullptr;  ///< turns a pointer to this type into one to `parent`
  bool isAbstract = false;
  std::vector<std::any> constructors;  ///< each a std::function<void*(Args...)> making a new object
  std::vector<FieldInfo> fields;       ///< declared at this level, in declaration order
  std::vector<MethodInfo> methods;     ///< declared at this level
  // Component types only: the first live component of this type on a node, or nullptr.
  std::function<engine::Component*(const engine::Node&)> findOnNode;

  // The instance method of that name declared at this very level, or nullptr.
  const MethodInfo* declaredInstanceMethod(std::string_view methodName) const;
  // True when this type derives from `base`, directly or through other described classes.
  bool derivesFrom(const TypeInfo& base) const;
};

// A method found for an object: the descriptor and the object as the declaring class sees it.
struct MethodRef {
  const MethodInfo* method = nullptr;
  const TypeInfo* declaringType = nullptr;
  void* self = nullptr;
  explicit operator bool() const { return method != nullptr; }
};

/* THE REGISTRY */

class Reflection {
 public:
  template <class T>
  class TypeBuilder;

  // The description of T, made on first use (with its base's first).
  template <class T>
  static const TypeInfo& type();
  // The description of E from EnumTraits<E>, made on first use.
  template <class E>
  static const EnumInfo& enumeration();

  // Lookups of what has been registered so far; nullptr when unknown.
  static const TypeInfo* findType(std::type_index type);
  static const TypeInfo* findType(std::string_view fullName);
  static const EnumInfo* findEnum(std::string_view fullName);
  // Every described class, in registration order.
  static const std::deque<TypeInfo>& types();

  // The instance method of that name, searched from the object's run-time class up its base
  // chain; at each class only what that class declares counts. Static methods never match.
  static MethodRef findInstanceMethod(engine::Object* target, std::string_view methodName);

 private:
  struct Store {
    std::deque<TypeInfo> types;  ///< a deque: descriptors never move once made
    std::deque<EnumInfo> enums;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, const EnumInfo*> enumsByType;
    std::map<std::string, const EnumInfo*, std::less<>> enumsByName;
  };
  static Store& store();
  static const TypeInfo& add(TypeInfo info);
};

template <class T>
class Reflection::TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Links the base class (described first if it is not yet).
  template <class Base>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "base<B>(): B must be a base class of T");
    info_.parent = &Reflection::type<Base>();
    info_.toParent = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    return *this;
  }

  // A constructor taking exactly these (decayed) argument types.
  template <class... Args>
  TypeBuilder& constructor() {
    static_assert(!std::is_abstract_v<T>, "an abstract class has no constructor to describe");
    info_.constructors.emplace_back(
        std::function<void*(Args...)>([](Args... args) -> void* { return new T(std::forward<Args>(args)...); }));
    return *this;
  }

  TypeBuilder& field(std::string name, FieldAccess access, FieldBinding binding,
                     std::vector<std::shared_ptr<const FieldMarker>> markers = {}) {
    info_.fields.push_back(FieldInfo{std::move(name), info_.fullName, access, binding, std::move(markers)});
    return *this;
  }

  template <class R, class... Args>
  TypeBuilder& method(std::string name, R (T::*fn)(Args...)) {
    info_.methods.push_back(make_instance_method<R, Args...>(
        std::move(name), [fn](T* self, Args... args) -> R { return (self->*fn)(std::forward<Args>(args)...); }));
    return *this;
  }
  template <class R, class... Args>
  TypeBuilder& method(std::string name, R (T::*fn)(Args...) const) {
    info_.methods.push_back(make_instance_method<R, Args...>(
        std::move(name), [fn](T* self, Args... args) -> R { return (self->*fn)(std::forward<Args>(args)...); }));
    return *this;
  }
  template <class R, class... Args>
  TypeBuilder& static_method(std::string name, R (*fn)(Args...)) {
    MethodInfo m;
    m.name = std::move(name);
    m.isStatic = true;
    m.shape = typeid(R(Args...));
    m.shapeText = demangled_type_name(typeid(R(Args...)));
    m.call = std::function<R(Args...)>(fn);
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  template <class R, class... Args, class Invoke>
  MethodInfo make_instance_method(std::string name, Invoke invoke) {
    MethodInfo m;
    m.name = std::move(name);
    m.shape = typeid(R(Args...));
    m.shapeText = demangled_type_name(typeid(R(Args...)));
    m.bind = [invoke](void* self, engine::Handle<engine::Object> guard) -> std::any {
      T* object = static_cast<T*>(self);
      return std::function<R(Args...)>([invoke, object, guard](Args... args) -> R {
        // The handler may outlive its object (a machine kept after its owner went); then it is inert.
        if (!guard) {
          if constexpr (std::is_void_v<R>) return;
          else return R{};
        }
        return invoke(object, std::forward<Args>(args)...);
      });
    };
    return m;
  }

  TypeInfo& info_;
};

template <class T>
const TypeInfo& Reflection::type() {
  static_assert(std::is_class_v<T>, "Reflection::type<T>() describes classes; use enumeration<E>() for enums");
  Store& s = store();
  if (auto it = s.byType.find(typeid(T)); it != s.byType.end()) return *it->second;
  TypeInfo info;
  info.fullName = full_type_name_of<T>();
  info.name = bare_type_name(info.fullName);
  info.type = typeid(T);
  info.isAbstract = std::is_abstract_v<T>;
  if constexpr (std::is_base_of_v<engine::Component, T>)
    info.findOnNode = [](const engine::Node& node) -> engine::Component* { return node.get_component<T>(); };
  if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
    TypeBuilder<T> builder(info);
    T::Reflect(builder);  // describes the base first, so it is listed before T
  } else {
    static_assert(
        !requires { &T::Reflect; },
        "this class inherits Reflect from its base: declare static void Reflect(Reflection::TypeBuilder<T>&)");
  }
  return add(std::move(info));
}

template <class E>
const EnumInfo& Reflection::enumeration() {
  static_assert(std::is_enum_v<E>, "Reflection::enumeration<E>() describes enumerations");
  Store& s = store();
  if (auto it = s.enumsByType.find(typeid(E)); it != s.enumsByType.end()) return *it->second;
  EnumInfo info;
  info.fullName = full_type_name_of<E>();
  info.name = bare_type_name(info.fullName);
  info.underlyingSize = sizeof(std::underlying_type_t<E>);
  info.underlyingSigned = std::is_signed_v<std::underlying_type_t<E>>;
  for (const auto& entry : EnumTraits<E>::values)
    info.values.push_back(
        EnumValueInfo{entry.name, static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(entry.value))});
  s.enums.push_back(std::move(info));
  const EnumInfo* added = &s.enums.back();
  s.enumsByType[typeid(E)] = added;
  s.enumsByName[added->fullName] = added;
  return *added;
}
