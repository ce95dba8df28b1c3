#include "core/Reflection.h"

#include "engine/log/log.h"

const MethodInfo* TypeInfo::declaredInstanceMethod(std::string_view methodName) const {
  for (const MethodInfo& m : methods)
    if (!m.isStatic && m.name == methodName) return &m;
  return nullptr;
}

bool TypeInfo::derivesFrom(const TypeInfo& base) const {
  for (const TypeInfo* t = parent; t; t = t->parent)
    if (t == &base) return true;
  return false;
}

Reflection::Store& Reflection::store() {
  static Store s;
  return s;
}

const TypeInfo& Reflection::add(TypeInfo info) {
  Store& s = store();
  s.types.push_back(std::move(info));
  const TypeInfo* added = &s.types.back();
  s.byType[added->type] = added;
  // Two classes can demangle to the same text (one in each of two anonymous namespaces); the
  // first keeps the name, the other is still found by its type.
  if (!s.byName.emplace(added->fullName, added).second)
    engine::log_warning("Reflection",
                        "two described classes are both named " + added->fullName + "; lookups by name find the first");
  return *added;
}

const TypeInfo* Reflection::findType(std::type_index type) {
  const Store& s = store();
  auto it = s.byType.find(type);
  return it == s.byType.end() ? nullptr : it->second;
}

const TypeInfo* Reflection::findType(std::string_view fullName) {
  const Store& s = store();
  auto it = s.byName.find(fullName);
  return it == s.byName.end() ? nullptr : it->second;
}

const EnumInfo* Reflection::findEnum(std::string_view fullName) {
  const Store& s = store();
  auto it = s.enumsByName.find(fullName);
  return it == s.enumsByName.end() ? nullptr : it->second;
}

const std::deque<TypeInfo>& Reflection::types() { return store().types; }

MethodRef Reflection::findInstanceMethod(engine::Object* target, std::string_view methodName) {
  if (!target) return {};
  const TypeInfo* t = findType(std::type_index(typeid(*target)));
  if (!t) {
    engine::log_warning("Reflection",
                        demangled_type_name(typeid(*target)) +
                            " has not described itself (static void Reflect(Reflection::TypeBuilder<T>&)); "
                            "none of its methods can be found by name");
    return {};
  }
  // The most derived object, seen from each class in turn as the walk goes up.
  void* self = dynamic_cast<void*>(target);
  for (; t; t = t->parent) {
    if (const MethodInfo* m = t->declaredInstanceMethod(methodName)) return MethodRef{m, t, self};
    if (!t->parent) break;
    self = t->toParent(self);
  }
  return {};
}
